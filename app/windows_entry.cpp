// Windows' Unicode entry. The build compiles main.cpp with its main renamed
// to vardelMain, so the same main.cpp serves Linux and Windows.
int vardelMain();

int wmain() { return vardelMain(); }
