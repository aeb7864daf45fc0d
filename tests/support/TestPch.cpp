// Holds the test programs' precompiled header; the programs reuse it.
