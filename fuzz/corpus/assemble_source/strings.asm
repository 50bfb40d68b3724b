DB "a,b;c"
DB ""
DB "unterminated
DB "x",";",","
LD A,"
DW "no"
DB 'q'
