#include dir.asm
