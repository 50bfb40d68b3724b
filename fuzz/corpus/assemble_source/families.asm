        ORG 8000H
START:  LD HL,TEXT     ; the message
        LD B,LEN
LOOP:   LD A,(HL)
        OUT (1),A
        INC HL
        DJNZ LOOP
        CALL DONE
        JR START
DONE:   HALT
        RET
TEXT:   DB "HI",0DH
LEN     EQU 3
