NOP
#include missing.asm
