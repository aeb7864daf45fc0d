/*
 * Builds the menu's pages and pop-ups and wires their buttons. BuildMenuUi makes the page and
 * pop-up canvases, then the notice and the rate and share panels, then the pages, and passes the
 * collected pages to one UIHandler. The builders share a Menu record, whose notice and rate panels
 * must exist before the pages that point at them. A press travels as the button's name into the
 * page's OnClick, except on the free coins page, where buttons call methods directly. Listeners on
 * onClickComplete pick out single names to open links, notices or panels. Callbacks that reach an
 * object hold a Ref, so a press after it is gone does nothing.
 */
#include "scenes/MenuUi.h"

#include <array>
#include <string>

#include "frontend/AchievementsPageHandler.h"
#include "frontend/ButtonAnims.h"
#include "frontend/FreeCoinsPage.h"
#include "frontend/MenuPageHandler.h"
#include "frontend/MenuPopUp.h"
#include "frontend/ModeSelectionHandler.h"
#include "frontend/MoveUIBase.h"
#include "frontend/MultiplayerSelectionHandler.h"
#include "frontend/RateAndShareVelmora.h"
#include "frontend/SettingPageHandler.h"
#include "frontend/StorePageHandler.h"
#include "frontend/UIHandler.h"
#include "platform/core/GameObject.h"
#include "platform/render/Icons.h"
#include "platform/render/SkyMaterial.h"
#include "platform/services/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "race/TrainMultiPlayerManager.h"
#include "scenes/MenuEffects.h"
#include "scenes/MenuWidgets.h"
#include "services/Achievements.h"
#include "state/ProgressKeys.h"

namespace rx {
namespace {

using namespace MenuLook;

// Sorting orders of the menu's canvases.
enum Order { kPages = 10, kPopUps = 20, kNotices = 30 };

constexpr float kCorner = 28.0f;  // margin of the corner buttons
constexpr float kSmall = 84.0f;   // round corner and row buttons

// Hands a button's name to a page's OnClick while the page is alive.
template <class Page>
ClickFn ClickOf(Page* page) {
  Ref<Page> ref(page);
  return [ref](const std::string& name) {
    if (Page* p = ref.get()) p->OnClick(name);
  };
}

// Each page marks its Back button this way (the main menu its quit button), and each pop-up panel
// the button that declines or closes it, so there is one per page or panel. The notice has none.
void MarkCancel(Button* b) { b->cancelButton = true; }

// The round Back button of a page, top left.
Button* BackButton(UiParent page, const std::string& name, ClickFn onClick) {
  // Offsets count from the anchored corner with y pointing up, so a negative y moves the button
  // down into the page.
  Button* b = MenuRoundButton(page, name, UiPlace::At(UiAnchor::TopLeft, {kCorner, -kCorner}, {kSmall, kSmall}), "back",
                              kPlate, std::move(onClick));
  MarkCancel(b);
  SlideIn(b->gameObject(), {-260.0f, 0.0f});
  return b;
}

// Returns the amount's Text for the page handler to keep. Pages that offer nothing behind the plus
// pass an empty name and an empty click.
Text* PageCoins(UiParent page, const std::string& plusName, ClickFn onPlus) {
  Text* amount = CoinPill(page, "CoinsPill", UiPlace::At(UiAnchor::TopRight, {-kCorner, -34.0f}, {250, 64}), plusName,
                          std::move(onPlus));
  // The slide goes on the Text's parent, the pill itself, so that plate, plus and amount move as
  // one. The 360 is more than the 278 the pill reaches in from the edge (28 + 250), so it starts
  // off the screen.
  SlideIn(amount->transform()->parent()->gameObject(), {360.0f, 0.0f});
  return amount;
}

// A line of text inside a panel.
Text* Body(UiParent parent, const std::string& name, const UiPlace& place, const std::string& text, int size = 26) {
  Text* t = MenuLabel(parent, name, place, text, size, kMuted, TextAlign::MiddleCenter, false);
  t->wrap = true;
  return t;
}

// What the builders hand to each other during one BuildMenuUi call. The content is held by
// reference and the record is a local there, so a callback must copy what it needs rather than
// capture the record.
struct Menu {
  const MenuContentDef& content;
  Transform* pagesCanvas = nullptr;
  Transform* popUpCanvas = nullptr;
  // Null until BuildNotice has run, as rateAndShare is until BuildRateAndShare has.
  MenuPopUp* notice = nullptr;
  RateAndShareVelmora* rateAndShare = nullptr;
  std::vector<UIObject> pages;
};

// Records the page under its object's name and its UIHandler id. A page that is not added here
// never reaches the UIHandler.
void AddPage(Menu& m, GameObject* root, int id) { m.pages.push_back({root->name, id, root}); }

// The event reports a button name, so the listener compares it and ignores the others. Several
// such listeners can therefore sit on one page. Both strings are copied into the listener, which
// outlives this call.
void NoticeWhen(MenuPageBase* page, const std::string& button, const std::string& text, MenuPopUp* notice) {
  Ref<MenuPopUp> ref(notice);
  page->onClickComplete.AddListener([button, text, ref](const std::string& name) {
    if (name == button) {
      if (MenuPopUp* n = ref.get()) n->ShowNotice(text);
    }
  });
}

// Filters by name as NoticeWhen does. It needs no Ref, as it captures only copies of strings.
void OpenWhen(MenuPageBase* page, const std::string& button, const std::string& url) {
  page->onClickComplete.AddListener([button, url](const std::string& name) {
    if (name == button) Application::OpenURL(url);
  });
}

// Reads rateAndShare when the page is built, not when the button is pressed, so BuildRateAndShare
// has to come first. The panel number follows the order of RateNShare: 0 for rating, 1 for
// sharing.
void RateShareWhen(Menu& m, MenuPageBase* page, const std::string& button, int panel) {
  Ref<RateAndShareVelmora> ref(m.rateAndShare);
  page->onClickComplete.AddListener([button, panel, ref](const std::string& name) {
    if (name != button) return;
    if (RateAndShareVelmora* r = ref.get()) r->ShowPanel(panel);
  });
}

// ---- Pop-ups ----

void BuildRateAndShare(Menu& m) {
  GameObject* owner = GameObject::Create("RateAndShare");
  // The component lives on an object of its own, outside both canvases, and one click callback
  // serves all four buttons of the two panels.
  m.rateAndShare = owner->AddComponent<RateAndShareVelmora>();
  m.rateAndShare->storePageUrl = m.content.links.gamePage;
  Ref<RateAndShareVelmora> ref(m.rateAndShare);
  ClickFn click = [ref](const std::string& name) {
    if (RateAndShareVelmora* r = ref.get()) r->OnClick(name);
  };

  GameObject* rate = nullptr;
  // MenuPopUpPanel gives two things: the returned panel, where the contents go, and through the
  // last argument the pop-up's object, which the handler keeps.
  RectTransform* panel = MenuPopUpPanel(m.popUpCanvas, "RatePanel", {620, 380}, "ENJOYING RAIL EXPRESS?", kBlue, &rate);
  // Stretch takes left, bottom, right and top margins. The 140 at the bottom clears the buttons,
  // which reach up to 40 + 76 = 116.
  Body(panel, "Text", UiPlace::Stretch(40, 140, 40, 100), "Tell other drivers what you think with a rating in the store.");
  MenuWideButton(panel, "RateButtonYes", UiPlace::At(UiAnchor::Bottom, {-140, 40}, {240, 76}), nullptr, "RATE NOW", kGold,
                 click);
  MarkCancel(MenuWideButton(panel, "RateButtonNo", UiPlace::At(UiAnchor::Bottom, {140, 40}, {240, 76}), nullptr, "LATER",
                            kGrey, click));

  GameObject* share = nullptr;
  panel = MenuPopUpPanel(m.popUpCanvas, "SharePanel", {620, 380}, "SHARE THE GAME", kGreen, &share);
  Body(panel, "Text", UiPlace::Stretch(40, 140, 40, 100), "Rail Express is free in the app store: tell your friends to look it up!");
  MenuWideButton(panel, "ShareButtonYes", UiPlace::At(UiAnchor::Bottom, {-140, 40}, {240, 76}), nullptr, "OK", kGreen, click);
  MarkCancel(MenuWideButton(panel, "ShareButtonNo", UiPlace::At(UiAnchor::Bottom, {140, 40}, {240, 76}), nullptr, "CLOSE",
                            kGrey, click));
  // The order is fixed by the callers: the main menu's BTN_RATEUS asks for 0 and the settings
  // page's BTN_SHARE for 1.
  m.rateAndShare->RateNShare = {rate, share};
}

// Builds the one message pill that the pages share. It has a canvas of its own above pages and
// pop-ups, so a message shows even over an open panel.
void BuildNotice(Menu& m) {
  Canvas* canvas = MakeCanvas("NoticeCanvas", kNotices);
  Image* pill = MakePanel(canvas, "Notice", UiPlace::At(UiAnchor::Bottom, {0, 150}, {660, 72}), Vec4(0.04f, 0.05f, 0.08f, 0.9f),
                          36.0f);
  // The pill has no buttons, so it lets presses through to whatever it covers.
  pill->raycastTarget = false;
  GameObject* root = pill->gameObject();
  auto* group = root->AddComponent<ButtonAnims>();
  group->mb_IsOnStart = true;
  group->showOnEnable = true;
  SlideIn(root, {0.0f, -260.0f}, 0.0f, 0.35f);
  m.notice = root->AddComponent<MenuPopUp>();
  // Left empty here, as the words come with each ShowNotice call.
  m.notice->message = MenuLabel(pill, "Message", UiPlace::Stretch(24, 0, 24, 0), "", 28, kGold);
  // Switched off last, once its components and label are in place; it stays hidden until a notice
  // is shown.
  root->SetActive(false);
}

// ---- Pages ----

void BuildMainMenu(Menu& m) {
  // The page goes on the pages canvas, while its gift and quit panels further down go on the
  // pop-up canvas. Both use the same click callback, so this one handler receives the buttons of
  // all three.
  GameObject* page = MenuPageRoot(m.pagesCanvas, "MainMenuPage");
  auto* handler = page->AddComponent<MenuPageHandler>();
  handler->moreGamesUrl = m.content.links.developerPage;
  handler->notice = m.notice;
  ClickFn click = ClickOf<MenuPageHandler>(handler);
  AddPage(m, page, UIHandler::kMainMenu);

  // Top: quit, the game's name, coins and settings.
  MarkCancel(MenuRoundButton(page, "BTN_EXIT", UiPlace::At(UiAnchor::TopLeft, {kCorner, -kCorner}, {kSmall, kSmall}), "power",
                             kPlate, click));
  // MarkCancel returns nothing, so the button is looked up again by name. The name has to match
  // the one given above, because the result is used without a check; the same goes for CoinsPill
  // and BTN_SETTING below.
  SlideIn(page->transform()->Find("BTN_EXIT")->gameObject(), {-260.0f, 0.0f});
  Text* logo = MenuLabel(page, "Logo", UiPlace::At(UiAnchor::Top, {0, -30}, {560, 76}), "RAIL EXPRESS", 60, kGold);
  // The tagline is a child of the logo, so it rides along when the logo slides in. Its offset of
  // -30 equals its height, which places it directly under the logo's box.
  MenuLabel(logo, "Tagline", UiPlace::At(UiAnchor::Bottom, {0, -30}, {560, 30}), "Drive the line. Stop on the mark.", 22,
            kWhite, TextAlign::MiddleCenter, false);
  SlideIn(logo->gameObject(), {0.0f, 260.0f}, 0.05f, 0.5f);
  // The inset of 28 + 84 + 16 = 128 leaves room for the settings button in the corner and a gap of
  // 16. The slide of 420 is longer than on other pages because this pill reaches 358 in from the
  // edge.
  handler->_totalCoins = CoinPill(page, "CoinsPill", UiPlace::At(UiAnchor::TopRight, {-(kCorner + kSmall + 16), -34}, {230, 64}));
  SlideIn(page->transform()->Find("CoinsPill")->gameObject(), {420.0f, 0.0f});
  MenuRoundButton(page, "BTN_SETTING", UiPlace::At(UiAnchor::TopRight, {-kCorner, -kCorner}, {kSmall, kSmall}), "gear", kPlate,
                  click);
  SlideIn(page->transform()->Find("BTN_SETTING")->gameObject(), {260.0f, 0.0f});

  // The three ways of playing, the numbered levels in the middle.
  const bool endless = MenuPageHandler::EndlessAvailable();
  const bool race = MenuPageHandler::RaceAvailable();
  struct Tile {
    const char* name;
    float x;
    Vec2 size;
    const char* icon;
    const char* title;
    // A string rather than a literal, since the endless tile's line is put together at run time.
    std::string line;
    Vec4 plate;
    float delay;
  };
  // The endless tile shows the longest endless run so far, in the distance the runs show.
  const int best = PlayerPrefs::GetInt(std::string(ProgressKeys::kBestEndlessDistance));
  // Availability is tested first, so a stored best never shows on a closed mode. A best of 12
  // gives "Best 12 Km", and 0 gives "Drive without end".
  const std::string endlessLine = !endless ? "Coming soon" : best > 0 ? "Best " + std::to_string(best) + " Km" : "Drive without end";
  // The middle tile covers -155 to 155 and the right one 185 to 455, which leaves 30 between them,
  // and the left mirrors it. The delays bring in the middle tile first, then the left, then the
  // right.
  const std::array<Tile, 3> tiles{{
      {"BTN_ENDLESS", -320.0f, {270, 240}, "infinity", "ENDLESS", endlessLine, endless ? kBlue : kGrey, 0.12f},
      {"BTN_PLAY", 0.0f, {310, 280}, "play", "LEVELS", "Routes and stations", kGreen, 0.05f},
      {"BTN_RACE", 320.0f, {270, 240}, "flag", "RACE", race ? "Beat the rival train" : "Coming soon", race ? kOrange : kGrey,
       0.19f},
  }};
  for (const Tile& t : tiles) {
    Button* b = MenuTile(page, t.name, UiPlace::Centered(t.size, {t.x, -76.0f}), t.icon, t.title, t.line, t.plate, click);
    SlideIn(b->gameObject(), {0.0f, -620.0f}, t.delay, 0.5f);
  }

  // Bottom left: the game-services and social buttons; bottom right: more games, store, gift.
  const std::array<std::pair<const char*, const char*>, 5> left{{{"BTN_ACHIEVEMENT", "trophy"},
                                                                 {"BTN_LEADERBOARD", "podium"},
                                                                 {"BTN_SIGN_IN", "user"},
                                                                 {"BTN_FACEBOOK", "thumb"},
                                                                 {"BTN_RATEUS", "star"}}};
  // Steps of 100 with 84 wide buttons leave 16 between them, and each button starts its slide 0.04
  // after the one before.
  for (size_t i = 0; i < left.size(); ++i) {
    Button* b = MenuRoundButton(page, left[i].first,
                                UiPlace::At(UiAnchor::BottomLeft, {kCorner + 100.0f * static_cast<float>(i), kCorner}, {kSmall, kSmall}),
                                left[i].second, kPlate, click);
    SlideIn(b->gameObject(), {0.0f, -240.0f}, 0.04f * static_cast<float>(i));
  }
  const std::array<std::tuple<const char*, const char*, Vec4>, 3> right{
      {{"BTN_GIFT", "gift", kGold}, {"BTN_STORE", "cart", kBlue}, {"BTN_MORE_GAMES", "grid", kPlate}}};
  for (size_t i = 0; i < right.size(); ++i) {
    const auto& [name, icon, plate] = right[i];
    // The gift, first from the right, is larger than the rest. It takes 28 to 128 in from the edge
    // and the next button starts at 132, so the step of 104 must stay above the gift's 100.
    const float size = i == 0 ? 100.0f : kSmall;
    Button* b = MenuRoundButton(page, name,
                                UiPlace::At(UiAnchor::BottomRight, {-kCorner - 104.0f * static_cast<float>(i), kCorner}, {size, size}),
                                icon, plate, click);
    SlideIn(b->gameObject(), {0.0f, -240.0f}, 0.04f * static_cast<float>(i));
  }
  // The effects look elements up by object name, so this has to follow the buttons, tiles and logo
  // above, and renaming one of them there would lose its effect.
  PlaceMainMenuEffects(page);

  // The gift panel leads to the free coins; the quit prompt asks first.
  GameObject* gift = nullptr;
  RectTransform* panel = MenuPopUpPanel(m.popUpCanvas, "GiftPanel", {640, 400}, "A GIFT FOR YOU", kGold, &gift);
  Image* coin = MakeImage(panel, "Coins", UiPlace::At(UiAnchor::Top, {0, -104}, {90, 90}), Icons::Get("coin"), kGold);
  coin->raycastTarget = false;
  Bob(coin->gameObject(), 0.0f, 10.0f);
  // The top margin of 200 clears the coin, which ends 104 + 90 = 194 below the panel's top. The
  // 1,500 is the sum of the three "+500 coins" offers in BuildFreeCoins, so the texts have to
  // change together.
  Body(panel, "Text", UiPlace::Stretch(40, 130, 40, 200), "Earn up to 1,500 free coins: like, subscribe and follow us.");
  MenuWideButton(panel, "BTN_FREECOINS", UiPlace::At(UiAnchor::Bottom, {0, 40}, {340, 80}), "coin", "GET COINS", kGreen, click);
  MarkCancel(MenuRoundButton(panel, "BTN_GIFTCLOSE", UiPlace::At(UiAnchor::TopRight, {-12, -8}, {68, 68}), "close", kRed, click));
  handler->giftbox = gift;

  GameObject* exit = nullptr;
  panel = MenuPopUpPanel(m.popUpCanvas, "ExitPrompt", {580, 340}, "LEAVE THE GAME?", kRed, &exit);
  Body(panel, "Text", UiPlace::Stretch(40, 130, 40, 96), "Your progress is saved on this device.");
  MenuWideButton(panel, "BTN_EXIT_YES", UiPlace::At(UiAnchor::Bottom, {-130, 40}, {220, 76}), "power", "QUIT", kRed, click);
  MarkCancel(MenuWideButton(panel, "BTN_EXIT_NO", UiPlace::At(UiAnchor::Bottom, {130, 40}, {220, 76}), nullptr, "STAY", kGreen,
                            click));
  handler->exitPrompt = exit;

  // What the scene hangs on the buttons the game's own menu leaves to a diagnostic line.
  RateShareWhen(m, handler, "BTN_RATEUS", 0);
  OpenWhen(handler, "BTN_FACEBOOK", m.content.links.socialPage);
  NoticeWhen(handler, "BTN_LEADERBOARD", "Leaderboards are not offered in this version", m.notice);
  NoticeWhen(handler, "BTN_SIGN_IN", "Signing in is not offered in this version", m.notice);
}

void BuildSettings(Menu& m) {
  GameObject* page = MenuPageRoot(m.pagesCanvas, "SettingsPage");
  auto* handler = page->AddComponent<SettingPageHandler>();
  ClickFn click = ClickOf<SettingPageHandler>(handler);
  AddPage(m, page, UIHandler::kSettings);
  SlideIn(PageTitle(page, "SETTINGS")->gameObject(), {0.0f, 260.0f});
  BackButton(page, "BTN_BACK", click);
  handler->_totalCoins = PageCoins(page, "TEX_COINS_PLUS", click);

  // Two columns of switches, a label at the left of each row and the button with its state at the
  // right; the arrow keys and the d-pad walk the grid.
  constexpr Vec2 kPanelSize{1180.0f, 560.0f};
  // Half the panel, 590; both lambdas below measure their columns from it.
  constexpr float kColumn = kPanelSize.x * 0.5f;
  // Row tops lie at 34, 126, 218 and 310 below the panel's top, so the fourth row ends at 386. The
  // buttons at the bottom begin at 454, which a fifth row, from 402 to 478, would run into.
  constexpr float kRowTop = 34.0f, kRow = 92.0f, kRowHeight = 76.0f;
  constexpr Vec2 kState{150.0f, 64.0f};
  Image* panel = MakePanel(page, "SettingsPanel", UiPlace::Centered(kPanelSize, {0, -50}), kPanel, 26.0f);
  SlideIn(panel->gameObject(), {0.0f, -760.0f}, 0.05f, 0.45f);
  // Writes a row's label, with a smaller second line when there is a note. It captures local
  // variables by reference and is only called while this function runs.
  auto rowLabel = [&](int column, int row, const std::string& name, std::string_view text, std::string_view note) {
    const float x = 44.0f + kColumn * static_cast<float>(column);
    const float y = -(kRowTop + kRow * static_cast<float>(row));
    // 590 - 150 - 84 = 356, so a label that starts at 44 ends at 400, exactly where the state
    // button of its column begins.
    const float width = kColumn - kState.x - 84.0f;
    if (note.empty()) {
      MenuLabel(panel, name, UiPlace::At(UiAnchor::TopLeft, {x, y}, {width, kRowHeight}), std::string(text), 28, kWhite,
                TextAlign::MiddleLeft);
      return;
    }
    // With a note the row is split into 46 for the label and 28 for the note, 74 in all, which
    // stays within the row's 76.
    MenuLabel(panel, name, UiPlace::At(UiAnchor::TopLeft, {x, y}, {width, 46.0f}), std::string(text), 28, kWhite,
              TextAlign::MiddleLeft);
    MenuLabel(panel, name + "Note", UiPlace::At(UiAnchor::TopLeft, {x, y - 46.0f}, {width, 28.0f}), std::string(note), 19,
              kMuted, TextAlign::MiddleLeft, false);
  };
  // Where the state button of a row sits: its right edge 40 in from the column's.
  auto statePlace = [&](int column, int row, Vec2 size) {
    // Measured from the panel's right edge, since the button is anchored there: column 0 gives 590
    // + 40 = 630 and column 1 gives 40.
    const float right = kColumn * static_cast<float>(1 - column) + 40.0f;
    // Centres the button in its row: a height of 64 in a row of 76 moves it down by 6, and one of
    // 76 stays at the top.
    const float y = -(kRowTop + kRow * static_cast<float>(row)) - 0.5f * (kRowHeight - size.y);
    return UiPlace::At(UiAnchor::TopRight, {-right, y}, size);
  };

  rowLabel(0, 0, "SoundLabel", "Sound", "");
  UiPlace soundPlace = statePlace(0, 0, {76, 76});
  soundPlace.position.x -= 0.5f * (kState.x - 76.0f);  // centred over the other rows' buttons
  Button* sound = MenuRoundButton(panel, "BTN_SOUND", soundPlace, "sound_on", kBlue, click);
  // The handler gets the Image of the icon inside the button, not of the plate, along with the two
  // pictures it can show there.
  handler->BTN_SOUND = sound->transform()->Find("Icon")->gameObject()->GetComponent<Image>();
  handler->BTN_SOUND_ON = Icons::Get("sound_on");
  handler->BTN_SOUND_OFF = Icons::Get("sound_off");
  rowLabel(0, 1, "AdvertsLabel", "Adverts", "");
  Button* adverts = MenuWideButton(panel, "BTN_ADVERTS", statePlace(0, 1, kState), nullptr, "ON", kBlue, click);
  // The handler keeps the caption's Text so that it can show the state. Without a Caption child
  // the field stays unset.
  if (Transform* t = adverts->transform()->Find("Caption")) handler->advertsState = t->gameObject()->GetComponent<Text>();

  // The stored switches fill the rest of the left column, then the right one.
  const auto stored = SettingPageHandler::StoredSwitches();
  for (size_t i = 0; i < stored.size(); ++i) {
    // Sound and Adverts hold slots 0 and 1, so the first stored switch gets slot 2, which is
    // column 0, row 2, and the third gets slot 4, which is column 1, row 0. The panel has space
    // for six stored switches; a seventh would get slot 8, column 2, beyond the panel's edge.
    const int slot = static_cast<int>(i) + 2;
    const int column = slot / 4, row = slot % 4;
    const StoredSwitch& s = stored[i];
    rowLabel(column, row, std::string(s.button) + "_Label", s.label, s.note);
    // The first choice's caption is only the starting text, whatever value is stored.
    Button* b = MenuWideButton(panel, std::string(s.button), statePlace(column, row, kState), nullptr,
                               std::string(s.choices[0].caption), kBlue, click);
    // The index is the switch's place in StoredSwitches, not its slot, so the handler can match
    // the two lists.
    if (Transform* t = b->transform()->Find("Caption")) handler->storedStates[i] = t->gameObject()->GetComponent<Text>();
  }

  MenuWideButton(panel, "BTN_SHARE", UiPlace::At(UiAnchor::Bottom, {-120, 30}, {220, 76}), "share", "SHARE", kGreen, click);
  MenuWideButton(panel, "BTN_MORE_GAMES", UiPlace::At(UiAnchor::Bottom, {120, 30}, {220, 76}), "grid", "MORE", kGrey, click);

  // Panel 1 is the share panel.
  RateShareWhen(m, handler, "BTN_SHARE", 1);
  OpenWhen(handler, "BTN_MORE_GAMES", m.content.links.developerPage);
}

void BuildStore(Menu& m) {
  GameObject* page = MenuPageRoot(m.pagesCanvas, "StorePage");
  auto* handler = page->AddComponent<StorePageHandler>();
  ClickFn click = ClickOf<StorePageHandler>(handler);
  AddPage(m, page, UIHandler::kStore);
  SlideIn(PageTitle(page, "STORE")->gameObject(), {0.0f, 260.0f});
  BackButton(page, "BTN_BACK", click);
  Button* home = MenuRoundButton(page, "BTN_HOME", UiPlace::At(UiAnchor::TopLeft, {kCorner + 100, -kCorner}, {kSmall, kSmall}),
                                 "home", kPlate, click);
  SlideIn(home->gameObject(), {-360.0f, 0.0f});
  // This page is the store itself, so its coins have no plus to lead here.
  handler->_totalCoins = PageCoins(page, "", {});

  // The packs are shown as the store would sell them; this version sells nothing and says so.
  const std::vector<CoinPackDef>& packs = m.content.coinPacks;
  const float width = 230.0f, gap = 26.0f;
  // With n packs the row is n widths and n - 1 gaps wide. The test for an empty list matters
  // because size() is unsigned and 0 - 1 would wrap to a huge number.
  const float total = static_cast<float>(packs.size()) * width + static_cast<float>(packs.size() > 0 ? packs.size() - 1 : 0) * gap;
  for (size_t i = 0; i < packs.size(); ++i) {
    // Gives the centre of each card in a row centred on the page. Four packs make a total of 998,
    // so the centres fall at -384, -128, 128 and 384.
    const float x = -total * 0.5f + width * 0.5f + static_cast<float>(i) * (width + gap);
    Image* card = MakePanel(page, "CoinPack" + std::to_string(i + 1), UiPlace::Centered({width, 270}, {x, 40}), kPanel, 22.0f);
    SlideIn(card->gameObject(), {0.0f, -700.0f}, 0.04f * static_cast<float>(i), 0.45f);
    Image* coin = MakeImage(card, "Coin", UiPlace::At(UiAnchor::Top, {0, -22}, {92, 92}), Icons::Get("coin"), kGold);
    coin->raycastTarget = false;
    MenuLabel(card, "Amount", UiPlace::At(UiAnchor::Top, {0, -124}, {width - 20, 48}), MenuPageBase::FormatCoins(packs[i].coins), 36,
              kGold);
    MenuLabel(card, "Name", UiPlace::At(UiAnchor::Top, {0, -170}, {width - 20, 32}), packs[i].name, 24, kWhite,
              TextAlign::MiddleCenter, false);
    // A plain label shaped like a button: no click is attached to it or to the card.
    Image* tag = MakePanel(card, "Tag", UiPlace::At(UiAnchor::Bottom, {0, 16}, {width - 36, 44}), kGrey, 22.0f);
    tag->raycastTarget = false;
    MenuLabel(tag, "Text", UiPlace::Fill(), "NOT FOR SALE", 20, kWhite);
  }
  Text* note = Body(page, "StoreNote", UiPlace::Centered({960, 80}, {0, -160}),
                    "Coin packs cannot be bought in this version. Earn coins by driving levels, or take the free coins offers.",
                    24);
  // Body gives its text the muted colour; this line stands on the page without a panel behind it
  // and is set to white.
  note->color = kWhite;
  SlideIn(note->gameObject(), {0.0f, -700.0f}, 0.1f, 0.45f);
  Button* more = MenuWideButton(page, "BTN_MORE_GAMES", UiPlace::At(UiAnchor::Bottom, {0, 40}, {380, 80}), "grid", "MORE GAMES",
                                kPlate, click);
  SlideIn(more->gameObject(), {0.0f, -300.0f}, 0.12f);
  OpenWhen(handler, "BTN_MORE_GAMES", m.content.links.developerPage);
}

void BuildModeSelection(Menu& m) {
  GameObject* page = MenuPageRoot(m.pagesCanvas, "ModeSelectionPage");
  auto* handler = page->AddComponent<ModeSelectionHandler>();
  ClickFn click = ClickOf<ModeSelectionHandler>(handler);
  AddPage(m, page, UIHandler::kModeSelection);
  SlideIn(PageTitle(page, "CHOOSE A MODE")->gameObject(), {0.0f, 260.0f});
  BackButton(page, "BTN_BACK", click);
  handler->_totalCoins = PageCoins(page, "TEX_COINS_PLUS", click);
  // Tiles 300 wide centred at -180 and 180 leave 60 between them.
  Button* endless = MenuTile(page, "BTN_ENDLESS", UiPlace::Centered({300, 280}, {-180, -20}), "infinity", "ENDLESS",
                             "Drive without end", kBlue, click);
  SlideIn(endless->gameObject(), {0.0f, -620.0f}, 0.05f, 0.5f);
  Button* race = MenuTile(page, "BTN_MULTIPLAYER", UiPlace::Centered({300, 280}, {180, -20}), "flag", "RACE",
                          "Beat the rival train", kOrange, click);
  SlideIn(race->gameObject(), {0.0f, -620.0f}, 0.1f, 0.5f);
}

void BuildRaceSelection(Menu& m) {
  GameObject* page = MenuPageRoot(m.pagesCanvas, "RaceSelectionPage");
  auto* handler = page->AddComponent<MultiplayerSelectionHandler>();
  handler->notice = m.notice;
  ClickFn click = ClickOf<MultiplayerSelectionHandler>(handler);
  AddPage(m, page, UIHandler::kRaceSelection);
  SlideIn(PageTitle(page, "CHOOSE A RACE TRACK")->gameObject(), {0.0f, 260.0f});
  BackButton(page, "BTN_BACK", click);
  handler->_totalCoins = PageCoins(page, "TEX_COINS_PLUS", click);
  const std::vector<std::string>& tracks = m.content.raceTracks;
  // There are three tiles whatever the content holds. Further track names are ignored, and a
  // missing one is replaced by "Track 2" or the like.
  for (int i = 0; i < 3; ++i) {
    const std::string title = static_cast<size_t>(i) < tracks.size() ? tracks[static_cast<size_t>(i)] : "Track " + std::to_string(i + 1);
    // Each tile races its own track (race track i + 1).
    ClickFn race = [track = i + 1, click](const std::string& name) {
      // The track is stored before the page hears of the press, so whatever OnClick starts already
      // sees the new choice. Each callback carries its own copy of the number, as the loop
      // variable is gone by then.
      TrainMultiPlayerManager::chosenTrack = track;
      click(name);
    };
    // The title is passed empty and the track's name takes the smaller line under it; the title is
    // filled in afterwards through the "Title" child.
    Button* b = MenuTile(page, "BTN_" + std::to_string(i + 1), UiPlace::Centered({320, 280}, {-350.0f + 350.0f * static_cast<float>(i), -20}),
                         "flag", "", title, i == 0 ? kGreen : (i == 1 ? kBlue : kOrange), race);
    // The track's number stands where a tile's title does.
    if (Transform* t = b->transform()->Find("Title")) t->gameObject()->GetComponent<Text>()->text = "RACE " + std::to_string(i + 1);
    SlideIn(b->gameObject(), {0.0f, -620.0f}, 0.05f * static_cast<float>(i + 1), 0.5f);
  }
}

void BuildFreeCoins(Menu& m) {
  GameObject* page = MenuPageRoot(m.pagesCanvas, "FreeCoinsPage");
  auto* handler = page->AddComponent<FreeCoinsPage>();
  handler->socialPageUrl = m.content.links.socialPage;
  handler->videoChannelUrl = m.content.links.videoChannel;
  handler->photoPageUrl = m.content.links.photoPage;
  AddPage(m, page, UIHandler::kFreeCoins);
  Ref<FreeCoinsPage> ref(handler);
  // Turns a FreeCoinsPage method into a click callback that ignores the button's name. The Ref and
  // the method pointer are copied into it, so it can outlive this function.
  auto call = [ref](void (FreeCoinsPage::*op)()) {
    return [ref, op](const std::string&) {
      if (FreeCoinsPage* p = ref.get()) (p->*op)();
    };
  };
  SlideIn(PageTitle(page, "FREE COINS")->gameObject(), {0.0f, 260.0f});
  BackButton(page, "BTN_FREECOINS_CLOSE", call(&FreeCoinsPage::HidePage));
  handler->coinsText = PageCoins(page, "", {});

  // One row of the page. The op is the method its button runs, and image names the handler's field
  // that receives that button's Image, so a single loop can fill three different fields.
  struct Offer {
    const char* icon;
    const char* text;
    const char* button;
    const char* caption;
    void (FreeCoinsPage::*op)();
    Ref<Image> FreeCoinsPage::*image;
    Vec4 plate;
  };
  const std::array<Offer, 3> offers{{
      {"thumb", "Like our page", "BTN_FB_LIKE", "LIKE", &FreeCoinsPage::Fb_Like, &FreeCoinsPage::FB_Btn, kBlue},
      {"video", "Subscribe to our channel", "BTN_SUBSCRIBE", "SUBSCRIBE", &FreeCoinsPage::Subscribe, &FreeCoinsPage::Subscibe_Btn, kRed},
      {"photo", "Follow our photos", "BTN_FOLLOW", "FOLLOW", &FreeCoinsPage::Follow, &FreeCoinsPage::Follow_Btn, kOrange},
  }};
  for (size_t i = 0; i < offers.size(); ++i) {
    const Offer& o = offers[i];
    // Rows are 112 high and 136 apart, at 110, -26 and -162, which leaves 24 between them.
    Image* row = MakePanel(page, std::string("Offer") + std::to_string(i + 1),
                           UiPlace::Centered({820, 112}, {0, 110.0f - 136.0f * static_cast<float>(i)}), kPanel, 24.0f);
    // Even rows come in from the left and odd ones from the right.
    SlideIn(row->gameObject(), {i % 2 == 0 ? -1400.0f : 1400.0f, 0.0f}, 0.05f * static_cast<float>(i), 0.5f);
    Image* icon = MakeImage(row, "Icon", UiPlace::At(UiAnchor::Left, {28, 0}, {64, 64}), Icons::Get(o.icon), o.plate);
    icon->raycastTarget = false;
    MenuLabel(row, "Text", UiPlace::At(UiAnchor::Left, {116, 12}, {420, 44}), o.text, 28, kWhite, TextAlign::MiddleLeft);
    // Only a caption: nothing here sets what an offer pays.
    MenuLabel(row, "Reward", UiPlace::At(UiAnchor::Left, {116, -24}, {420, 32}), "+500 coins", 24, kGold, TextAlign::MiddleLeft,
              false);
    Button* b = MenuWideButton(row, o.button, UiPlace::At(UiAnchor::Right, {-24, 0}, {230, 72}), nullptr, o.caption, o.plate,
                               call(o.op));
    // Writes through the member pointer, so the first offer fills FB_Btn, the second Subscibe_Btn
    // and the third Follow_Btn.
    handler->*o.image = b->gameObject()->GetComponent<Image>();
  }
  Text* note = Body(page, "FreeCoinsNote", UiPlace::At(UiAnchor::Bottom, {0, 44}, {900, 40}),
                    "Each offer pays once. The page opens in your browser.", 22);
  SlideIn(note->gameObject(), {0.0f, -300.0f}, 0.1f);
}

void BuildAchievements(Menu& m) {
  GameObject* page = MenuPageRoot(m.pagesCanvas, "AchievementsPage");
  auto* handler = page->AddComponent<AchievementsPageHandler>();
  ClickFn click = ClickOf<AchievementsPageHandler>(handler);
  AddPage(m, page, UIHandler::kAchievements);
  SlideIn(PageTitle(page, "ACHIEVEMENTS")->gameObject(), {0.0f, 260.0f});
  BackButton(page, "BTN_BACK", click);
  // Two columns of five rows.
  const std::vector<AchievementInfo>& all = Achievements::All();
  // Rounds up, so an odd count puts the extra row on the left: nine give five and four. For an
  // empty list this is 0, but the loop that divides by it then never runs.
  const size_t perColumn = (all.size() + 1) / 2;
  for (size_t i = 0; i < all.size(); ++i) {
    const float x = i < perColumn ? -300.0f : 300.0f;
    // The row number starts again at 0 in the second column, so rows stand side by side. With the
    // further 20 taken off below, five rows lie at 130, 38, -54, -146 and -238.
    const float y = 150.0f - 92.0f * static_cast<float>(i % perColumn);
    Image* row = MakePanel(page, "Achievement" + std::to_string(i + 1), UiPlace::Centered({580, 80}, {x, y - 20}), kPanel, 20.0f);
    row->raycastTarget = false;
    // The delay follows the row, not the index, so both halves of a line arrive together from
    // opposite sides.
    SlideIn(row->gameObject(), {i < perColumn ? -1400.0f : 1400.0f, 0.0f}, 0.03f * static_cast<float>(i % perColumn), 0.45f);
    Image* badge = MakeImage(row, "Badge", UiPlace::At(UiAnchor::Left, {16, 0}, {56, 56}), Icons::Get("trophy"), kGrey);
    badge->raycastTarget = false;
    MenuLabel(row, "Title", UiPlace::At(UiAnchor::Left, {88, 14}, {330, 36}), all[i].title, 26, kWhite, TextAlign::MiddleLeft);
    MenuLabel(row, "How", UiPlace::At(UiAnchor::Left, {88, -18}, {330, 28}), all[i].how, 20, kMuted, TextAlign::MiddleLeft, false);
    Text* state = MenuLabel(row, "State", UiPlace::At(UiAnchor::Right, {-16, 0}, {140, 40}), "LOCKED", 22, kGrey,
                            TextAlign::MiddleRight);
    // Pushed once per achievement, so states and badges keep the order of Achievements::All() and
    // share its indices. Rows are built looking locked whatever has been earned.
    handler->states.push_back(state);
    handler->badges.push_back(badge);
  }
  handler->summary = Body(page, "AchievementsSummary", UiPlace::At(UiAnchor::Bottom, {0, 40}, {700, 40}), "", 24);
}

// Each call makes a new material, so changing one sky leaves the other alone.
SkyMaterialPtr Sky(const char* name, Vec4 zenith, Vec4 horizon, Vec4 ground, float exponent) {
  auto sky = std::make_shared<SkyMaterial>();
  sky->name = name;
  sky->zenithColor = zenith;
  sky->horizonColor = horizon;
  sky->groundColor = ground;
  sky->exponent = exponent;
  return sky;
}

}  // namespace

// The order matters: canvases first, as the builders parent to them, then the notice and the rate
// and share panels, whose pointers the pages copy while they are built.
void BuildMenuUi(const MenuContentDef& content) {
  Menu m{content};
  m.pagesCanvas = MakeCanvas("MenuCanvas", kPages)->transform();
  m.popUpCanvas = MakeCanvas("PopUpCanvas", kPopUps)->transform();
  BuildNotice(m);
  BuildRateAndShare(m);
  BuildMainMenu(m);
  BuildSettings(m);
  BuildStore(m);
  BuildModeSelection(m);
  BuildRaceSelection(m);
  BuildFreeCoins(m);
  BuildAchievements(m);

  GameObject* go = GameObject::Create("UIHandler");
  auto* pages = go->AddComponent<UIHandler>();
  // Moves the list out of the record, so every AddPage call has to come before this line.
  pages->_UIObject = std::move(m.pages);
  pages->navigationTime = 0.25f;
  // A clear day and a golden evening.
  EnvironmentInfo day;
  day.skyBox = Sky("Sky_Day", {0.2f, 0.45f, 0.8f, 1}, {0.8f, 0.88f, 0.95f, 1}, {0.55f, 0.6f, 0.5f, 1}, 0.55f);
  EnvironmentInfo evening;
  evening.skyBox = Sky("Sky_Evening", {0.22f, 0.3f, 0.55f, 1}, {0.98f, 0.74f, 0.5f, 1}, {0.55f, 0.45f, 0.38f, 1}, 0.7f);
  // Kept as a list with the day first and the evening second. The copies share the sky materials
  // made above.
  pages->_environmentInfo = {day, evening};
}

}  // namespace rx
