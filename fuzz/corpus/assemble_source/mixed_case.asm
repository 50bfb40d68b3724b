ld a,b
Ld Hl,(ix+2)
nop nop
db "x"
end
