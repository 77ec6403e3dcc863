// Not a test: calls the print library with a two-page comment and the preview on, so the
// preview can be looked at under Xvfb. Usage: brivel_preview_session [lan.dlg]
#include "brivel.h"

#include <QApplication>
#include <QFile>
#include <QLibrary>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLibrary library(QStringLiteral(TAVORIN_BIN_DIR "/libbrivel.so"));
    const auto entry = reinterpret_cast<rtfprint_fn>(library.resolve("rtfprint"));
    if (!entry) {
        qWarning("no print library: %s", qPrintable(library.errorString()));
        return 1;
    }
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 WenQuanYi Micro Hei;}}\\f0\\fs28 ";
    rtf += "{\\b \\u24352?\\u19977?}\\par ";
    for (int i = 0; i < 40; ++i)
        rtf += "\\u20320?\\u26159?\\u19968?\\u20010?\\u25026?\\u20107?\\u30340?\\u23401?"
               "\\u23376?\\u12290? "
               "\\u19978?\\u35838?\\u35748?\\u30495?\\u21548?\\u35762?\\u12290?\\par ";
    rtf += "}";
    const brivel_stream stream{rtf.constData(), quint64(rtf.size()), 0};
    const QByteArray lanDlg = QFile::encodeName(
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TAVORIN_BIN_DIR "/lan.dlg"));
    // Preview first, A4 portrait, 2 cm margins, preview at 60 %.
    return entry(0, reinterpret_cast<uintptr_t>(&stream), 0, uint32_t(-1), 100, 0, 60, 2000, 2000,
                 2000, 2000, 1, 9, 0, 0, 0, 0, reinterpret_cast<uintptr_t>(lanDlg.data()));
}
