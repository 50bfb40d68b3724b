#include loop_a.asm
