// The font editor's entry: the sheet, run modally.
#include "CGlyfixDlg.h"
#include "GlyphenExports.h"
#include "ModalDialogs.h"

int Glyphen()
{
    CGlyfixDlg sheet(nullptr);
    return RunModal(sheet) == QDialog::Accepted ? 1 : 2;
}
