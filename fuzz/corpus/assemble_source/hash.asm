#
# # #
 NOP #X
#define X
  #include nothere.asm
