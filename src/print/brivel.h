/* The print library's one entry, as the program calls it.
 *
 * ABI (64-bit Linux, System V calling convention, C linkage, exported as "rtfprint"):
 *
 *   int rtfprint(uintptr_t owner, uintptr_t stream,
 *                uint32_t slot0, ..., uint32_t slot12,
 *                uintptr_t outputPdf, uintptr_t lanIni, uintptr_t lanDlg);
 *
 *   owner      the owner window of the library's windows (a QWidget *), or 0;
 *   stream     a const brivel_stream * holding an RTF document; it is read from its position;
 *   slot0..12  the printer settings record, its thirteen 32-bit slots from offset 0 to 48:
 *              AutoDetect (0/1), PrinterIndex (-1 = default), ZoomScale (percent),
 *              PrintDirectly (0/1), PreviewScale (percent), LeftMargin, TopMargin,
 *              RightMargin, BottomMargin (hundredths of a millimetre), Orientation
 *              (2 = landscape), PaperSize (paper code, 9 = A4), PaperWidth, PaperHeight
 *              (tenths of a millimetre, 0 = use the code); a boolean is its low byte;
 *   outputPdf  0 to print on a printer; else a NUL-terminated UTF-8 path of a PDF to write;
 *   lanIni     NUL-terminated UTF-8 path of the language text file (may be missing);
 *   lanDlg     NUL-terminated UTF-8 path of the language dialog file, section [brivel].
 *
 * Returns when printing (and the preview, unless PrintDirectly) is over: 0 when pages were
 * printed or written, 1 when the user cancelled, -1 on an error. Nothing is kept between
 * calls; the library may be unloaded right after it returns. Call it on the GUI thread of a
 * running QApplication.
 */
#ifndef BRIVEL_H
#define BRIVEL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct brivel_stream
{
    const char *data;
    uint64_t size;
    uint64_t position;
} brivel_stream;

typedef int (*rtfprint_fn)(uintptr_t owner, uintptr_t stream, uint32_t slot0, uint32_t slot1,
                           uint32_t slot2, uint32_t slot3, uint32_t slot4, uint32_t slot5,
                           uint32_t slot6, uint32_t slot7, uint32_t slot8, uint32_t slot9,
                           uint32_t slot10, uint32_t slot11, uint32_t slot12, uintptr_t outputPdf,
                           uintptr_t lanIni, uintptr_t lanDlg);

#define BRIVEL_PRINTED 0
#define BRIVEL_CANCELLED 1
#define BRIVEL_FAILED (-1)

#ifdef __cplusplus
}
#endif

#endif
