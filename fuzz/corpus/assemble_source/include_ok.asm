#include defs.asm ; defs
LD A,ONE
#INCLUDE sub/inner.asm
#include upper.asm
#include crlf.asm
#include noend.asm
NOP
