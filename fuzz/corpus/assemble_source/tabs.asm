L:	LD	A	B
		JP	L
,,,,NOP,,,
