#include
#include empty.asm
