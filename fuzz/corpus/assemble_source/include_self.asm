#include self.asm
