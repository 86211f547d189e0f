// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's events run: the commands of viewer/ and export/ behind
// the one default error handler, and the window's own Close, About, Open
// last export, start-up and show.
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <exception>
#include <utility>

#include "app/about_box.h"
#include "app/default_app.h"
#include "app/mainform.h"
#include "app/save_dialog.h"
#include "app/spin_edit.h"
#include "app/window_place.h"
#include "viewer/commands.h"
#include "viewer/export_commands.h"
#include "viewer/folders.h"
#include "viewer/open_source.h"

namespace cie {

void Tmainform::UseDefaultHooks() {
    if (options_.HomeFolder.empty()) options_.HomeFolder = UserHomeFolder();
    if (!options_.ShowError)
        // A message raised while the window is coming up (the settings file
        // read at its first show) waits until the window is on screen, so
        // that the box sits over it instead of alone in a corner.
        options_.ShowError = [this](const QString& text) {
            if (!startShown_) {
                startErrors_.push_back(text);
                return;
            }
            QMessageBox::critical(this, windowTitle(), text);
        };
    if (!options_.ShowNotice)
        options_.ShowNotice = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
    if (!options_.AskSavePath)
        options_.AskSavePath = [this](const QString& folder, const QString& name) {
            return RunSaveDialog(this, folder, name);
        };
    if (!options_.AskPicturePath)
        options_.AskPicturePath = [this](const QString& folder, const QString& name) {
            return RunPictureSaveDialog(this, folder, name);
        };
    if (!options_.AskNetcdfPath)
        options_.AskNetcdfPath = [this](const QString& folder) -> std::optional<QString> {
            const QString file =
                QFileDialog::getOpenFileName(this, QStringLiteral("Open NetCDF data"), folder,
                                             QStringLiteral("NetCDF files (*.nc *.nc4);;All files (*)"));
            if (file.isEmpty()) return std::nullopt;
            return file;
        };
    if (!options_.OpenWithDefaultEditor)
        options_.OpenWithDefaultEditor = [](const QString& file) {
            return QString::fromStdString(
                OpenWithDefaultApplication(QFile::encodeName(file).toStdString(), kTextContentType));
        };
    if (!options_.StartProgram)
        options_.StartProgram = [](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments);
        };
}

// The one place that says which control runs which command.
void Tmainform::BindEvents() {
    auto bind = [this](auto* sender, auto signal, void (*command)(ViewerState&, View&)) {
        connect(sender, signal, this, [this, command] { RunCommand([this, command] { command(state_, *this); }); });
    };
    auto spin = [this](Spin s) { return spins_[static_cast<std::size_t>(s)]; };
    bind(BitBtn2, &QPushButton::clicked, &ReadYear);
    for (Spin s : {Spin::StartDay, Spin::StartMonth, Spin::Latitude, Spin::Longitude})
        bind(spin(s), &SpinEdit::Changed, &ReadYear);
    bind(spin(Spin::StartYear), &SpinEdit::Changed, &StartYearChanged);
    bind(spin(Spin::EndYear), &SpinEdit::Changed, &EndYearChanged);
    bind(BitBtn3, &QPushButton::clicked, &ReadYears);
    bind(BitBtn5, &QPushButton::clicked, &ExportMonthlyStatistic);
    bind(BitBtn6, &QPushButton::clicked, &ExportDailySums);
    bind(BitBtn7, &QPushButton::clicked, &ExportMonthlySums);
    // The end day and month run nothing: the commands read them when they need them.

    connect(BitBtn1, &QPushButton::clicked, this, &Tmainform::BitBtn1Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tmainform::BitBtn4Click);
    connect(BitBtn8, &QPushButton::clicked, this, &Tmainform::BitBtn8Click);
    connect(OpenNetcdfData, &QPushButton::clicked, this, &Tmainform::OpenNetcdfDataClick);
}

void Tmainform::RunCommand(const std::function<void()>& command) {
    // A modal dialog's event loop inside a command must not start another.
    if (commandRunning_) return;
    commandRunning_ = true;
    statisticsShown_ = false;
    yearsRead_ = false;
    try {
        command();
    } catch (const std::exception& error) {
        commandRunning_ = false;
        RefreshChartsAndMap();
        options_.ShowError(QString::fromLocal8Bit(error.what()) + u'.');
        return;
    }
    commandRunning_ = false;
    RefreshChartsAndMap();
}

QString Tmainform::WorkFolderPath() const {
    return QFile::decodeName(QByteArray::fromStdString(WorkFolder(options_.HomeFolder)));
}

void Tmainform::FormCreate() {
    RunCommand([this] { RecordStartFolders(state_, options_.HomeFolder, CurrentFolder()); });
}

void Tmainform::FormShow() {
    RunCommand([this] {
        if (!options_.FoldersGiven) ReadFolderSettings(state_, options_.HomeFolder);
        if (options_.Data) {
            state_.Reader.DataDir = options_.Data->DataDir;
            state_.Reader.Netcdf = options_.Data->Netcdf;
            state_.Reader.OtherGrid = options_.Data->OtherGrid;
        }
        PrepareShownWindow(state_, *this);
    });
}

void Tmainform::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shownOnce_ || event->spontaneous()) return;
    shownOnce_ = true;
    if (const QScreen* desktop = screen()) move(PlaceInside(desktop->availableGeometry(), frameGeometry().size()));
    FormShow();
    ShowSource();
    startShown_ = true;
    // Once the window is on screen, over it.
    QTimer::singleShot(0, this, [this] {
        for (const QString& text : std::exchange(startErrors_, {})) options_.ShowError(text);
    });
}

void Tmainform::BitBtn1Click() { close(); }

void Tmainform::BitBtn4Click() { ShowAboutBox(this); }

void Tmainform::OpenNetcdfDataClick() {
    const QString folder = QFile::decodeName(QByteArray::fromStdString(state_.Reader.DataDir));
    const std::optional<QString> file = options_.AskNetcdfPath(folder);
    if (!file) return;
    bool opened = false;
    RunCommand([this, &file, &opened] {
        OpenData(state_, QFile::encodeName(*file).toStdString());
        opened = true;
    });
    if (!opened) return;
    // The year fields first, so that the day read is of a year the data set holds.
    ShowSource();
    RunCommand([this] { ReadYear(state_, *this); });
}

void Tmainform::BitBtn8Click() {
    if (state_.ExportFileName.empty()) {
        options_.ShowNotice(QStringLiteral("Nothing has been exported yet, so there is no file to open."));
        return;
    }
    const QString file = QFile::decodeName(QByteArray::fromStdString(state_.ExportFileName));
    if (StartEditor(file, options_.StartProgram, options_.OpenWithDefaultEditor).isEmpty()) {
        options_.ShowError(QStringLiteral("No text editor could be started to open %1. Install one of %2, or open the "
                                          "file with a program of your choice.")
                               .arg(file, EditorCandidates().join(QStringLiteral(", "))));
    }
}

}  // namespace cie
