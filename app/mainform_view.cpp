// SPDX-License-Identifier: GPL-3.0-or-later
// The view operations the commands use, on the window's controls.
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>

#include "app/mainform.h"
#include "app/spin_edit.h"

namespace cie {

namespace {

constexpr int kDialogSettleMs = 50;

}  // namespace

int Tmainform::SpinValue(Spin spin) const { return spins_[static_cast<std::size_t>(spin)]->Value(); }

void Tmainform::SetCaption(Caption caption, const std::string& text) {
    const QString caption_text = QString::fromStdString(text);
    switch (caption) {
        case Caption::TableTitle:
        case Caption::YearInProgress: {
            QLabel* label = caption == Caption::TableTitle ? Label6 : Label9;
            label->setText(caption_text);
            label->adjustSize();  // labels size themselves to their captions
            break;
        }
        case Caption::ReadYearButton:
            BitBtn2->setText(caption_text);
            FitReadButtons();
            break;
        case Caption::ReadYearsButton:
            BitBtn3->setText(caption_text);
            FitReadButtons();
            break;
        case Caption::DayValue: StaticText1->setText(caption_text); break;
    }
}

void Tmainform::SetCell(int column, int row, const std::string& text) {
    if (QTableWidgetItem* item = Grid->item(row, column)) item->setText(QString::fromStdString(text));
    if (row == 0) FitGridColumns();
}

void Tmainform::SetProgress(int position) { ProgressBar1->setValue(std::clamp(position, 0, 100)); }

void Tmainform::SetYearInProgressVisible(bool visible) { Label9->setVisible(visible); }

// Paints the whole top-level window at once, every child included, so no
// pixel of a closed dialog stays on a display without a compositor. First
// the window system's pending events are handled, input excepted (no key or
// click slips into a command): an X server leaves the closed dialog's pixels
// on the screen until the window handles their exposure, which a repaint
// alone does not.
void Tmainform::RepaintNow() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    window()->repaint();
}

std::optional<std::string> Tmainform::AskSavePath(const std::string& proposedName) {
    auto path = options_.AskSavePath(WorkFolderPath(), QFile::decodeName(QByteArray::fromStdString(proposedName)));
    // The export goes on on this thread: clear the dialog's place first.
    ClearAfterDialog();
    return path;
}

void Tmainform::ClearAfterDialog() {
    // On X11 the dialog's window goes away after the call returns (its
    // window manager unmaps its frame in turn): a moment's wait, input
    // excepted, lets the exposure it leaves arrive before the repaint.
    QEventLoop settle;
    QTimer::singleShot(kDialogSettleMs, &settle, &QEventLoop::quit);
    settle.exec(QEventLoop::ExcludeUserInputEvents);
    RepaintNow();
}

bool Tmainform::SemicolonSelected() const { return RadioButton2->isChecked(); }

}  // namespace cie
