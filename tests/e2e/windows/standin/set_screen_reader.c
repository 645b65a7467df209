/* Sets Windows' "a screen reader runs" flag, as every screen reader does at its start, in
   the road's own wine prefix; prints the flag read back. */
#include <windows.h>
#include <stdio.h>

int main(int argc, char** argv) {
    BOOL on = argc > 1 && argv[1][0] == '1';
    BOOL now = FALSE;
    SystemParametersInfoW(SPI_SETSCREENREADER, on, NULL, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    SystemParametersInfoW(SPI_GETSCREENREADER, 0, &now, 0);
    printf("%d\n", now ? 1 : 0);
    return now == on ? 0 : 1;
}
