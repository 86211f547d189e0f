// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one window: every control on the page "Daily sums", bound to the
// commands of viewer/ and export/, which it serves as their View. The window
// itself only shows; what a click or a change does is the commands' code,
// the same the command line runs.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/charts_page.h"
#include "app/editor_launch.h"
#include "app/picture_export.h"
#include "engine/climate_rules.h"
#include "engine/dose_source.h"
#include "engine/place_trends.h"
#include "engine/polar_night.h"
#include "engine/region_climate.h"
#include "engine/year_reader.h"
#include "io/output_target.h"
#include "viewer/analysis_commands.h"
#include "viewer/view.h"
#include "viewer/viewer_state.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace cie {

class ChartsPage;
class GridMapPage;
class MapPage;
class MapWindow;
class RegionPage;
struct YearSpan;
class SpinEdit;

// What the window asks of the desktop. Every empty hook takes the real
// thing (a message box, the save dialog, QProcess::startDetached); tests
// give their own so that nothing modal blocks them.
struct MainformOptions {
    // Where the work folder CIE_temp is made; empty: the user's home.
    std::string HomeFolder;
    // Started with --folder: the start folder and its data folder are used
    // as they are, and only recorded in the settings file, never read back
    // from it (another window started together may have written it since).
    bool FoldersGiven = false;
    // Started with --data: the doses are read from here, whatever the
    // settings file says (which keeps its own data folder).
    std::optional<DoseSource> Data;
    // An error of a command, final period included.
    std::function<void(const QString& text)> ShowError;
    // A notice that is no error, such as nothing to open yet.
    std::function<void(const QString& text)> ShowNotice;
    // The save dialog: the chosen path, or nothing when cancelled.
    std::function<std::optional<std::string>(const QString& folder, const QString& proposedName)> AskSavePath;
    // The picture's save dialog: the chosen path, or nothing when cancelled.
    std::function<std::optional<QString>(const QString& folder, const QString& proposedName)> AskPicturePath;
    // The open dialog of NetCDF data: the chosen file, or nothing when cancelled.
    std::function<std::optional<QString>(const QString& folder)> AskNetcdfPath;
    ProgramStarter StartProgram;
    // Starts the default application for text files on a file (GIO's
    // choice in the window).
    DefaultOpener OpenWithDefaultEditor;
};

class Tmainform : public QWidget, public View {
    Q_OBJECT
public:
    // Builds the controls with their start values, then runs the start-up
    // (folders and settings file); its error is shown and the window goes on.
    explicit Tmainform(MainformOptions options = {});
    ~Tmainform() override;

    int SpinValue(Spin spin) const override;
    void SetCaption(Caption caption, const std::string& text) override;
    void SetCell(int column, int row, const std::string& text) override;
    void SetProgress(int position) override;
    void SetYearInProgressVisible(bool visible) override;
    void RepaintNow() override;
    std::optional<std::string> AskSavePath(const std::string& proposedName) override;
    bool SemicolonSelected() const override;
    void YearRead(std::int32_t year, const YearGridArray& grid) override;
    void CellYearRead(std::int32_t year, const CellPlace& cell, const CellDoses& doses) override;
    void StatisticsShown(const StatisticsRecord& statistics) override;

    // The folder the save dialog opens in.
    QString WorkFolderPath() const;
    // What the commands keep between them (read by tests).
    const ViewerState& State() const { return state_; }

protected:
    // The first show centres the window and runs the show handler.
    void showEvent(QShowEvent* event) override;

private:
    void BuildWindow();
    void BuildPage();
    void BuildGrid();
    void FitGridColumns();
    void FitReadButtons();
    void BuildChartsAndMap();
    // What a click, a drag and Save picture on `map` do: the page's and the
    // map window's map alike.
    void BindMap(MapPage* map);
    // Opens the map window, made on first use; open already: brings it up.
    void OpenMapWindow();
    void BuildRegionPage();
    // The start year to the end year of the spin controls.
    YearSpan SpanOfSpins() const;
    void RegionStatisticsClick();
    void TrendMapClick();
    void CompareMapClick();
    // Saves what the Region page or a map shows, through the writers of cie.
    void SaveShownResult(int what);
    // Asks for a file (proposed `name`), opens it in the format its suffix
    // says among `forms`, lets `write` fill it and commits; an error is shown.
    void SaveResultAs(const std::string& name, OutputForms forms, std::string_view command,
                      const std::function<void(OutputTarget&, const std::string& separator)>& write);
    // The pages "Charts" and "Map" follow what the last command left on
    // show, from the grid and the statistics in memory. Only when the
    // command read years but left no whole start year in the grid (Read
    // years and the exports read one latitude) does the map read the start
    // year itself, with a reader of its own.
    void RefreshChartsAndMap();
    // The start year in full for the map: the grid when it holds it, else
    // the map's own read of it (nullptr when that read failed).
    const YearGridArray* StartYearForMap(int year);
    // The days of polar night of the data folder's years, told once per
    // folder (a read of every year file) when the map first shows a day.
    const PolarNightDays* PolarNightForMap();
    // Which data the polar night was told from: the folder, or the NetCDF data set.
    using PolarNightKey = std::pair<std::string, std::shared_ptr<const NetcdfYears>>;
    std::optional<std::pair<PolarNightKey, PolarNightDays>> polarNight_;
    // Called before a trend or comparison map is shown: its kind, for the
    // fixed scale, and the name its picture is saved under.
    void PrepareTrendMap(YearSpan span);
    void PrepareCompareMap(YearSpan a, YearSpan b);
    // The proposed name of the map's picture: of the field, of the region
    // outlined, or of the day.
    std::string MapPictureName() const;
    // Asks where to save `picture` (proposed `name`), repaints the window
    // once the dialog is gone, writes the file and shows an error if it fails.
    void SavePictureAs(const Picture& picture, const std::string& name);
    // After a modal dialog, before work goes on on this thread: the window
    // repainted where the dialog was, once the window system has taken it away.
    void ClearAfterDialog();
    // After the show handler: the pages say so when the data folder holds no year file.
    // After the source is set: the year fields run over its years, and the
    // pages say what it is and whether it holds any.
    void ShowSource();
    void FitFieldsToSource();
    // On a grid of its own: the charts at the chosen cell, the start day on its map page.
    void ShowGridChoice();
    void NoteMissingYearFiles();
    void BindEvents();
    void SetTabOrder();
    void UseDefaultHooks();

    // The one default handler: an error ends the command, its text is shown
    // with a final period, and the window goes on.
    void RunCommand(const std::function<void()>& command);
    void FormCreate();
    void FormShow();
    void BitBtn1Click();
    void BitBtn4Click();
    void BitBtn8Click();
    void OpenNetcdfDataClick();

    MainformOptions options_;
    // What the commands keep between them, for the window's whole life.
    ViewerState state_;
    ClimateRules analysisRules_;  // of the Region page, the Trend and Compare maps and the annual chart
    // The last results of the Region page and the maps, kept for saving.
    struct ShownRegion {
        Region Area;
        RegionClimate Climate;
    };
    std::optional<ShownRegion> shownRegion_;
    std::vector<PlaceTrends> shownTrends_;
    YearSpan shownTrendSpan_{};
    std::optional<CfGrid> shownTrendsGrid_;                   // set: the trends are of this grid of its own
    std::shared_ptr<const OtherGridYears> shownChangesGrid_;  // set: the changes are of this data set
    std::vector<CellChange> shownChanges_;
    YearSpan shownA_{}, shownB_{};
    bool statisticsShown_ = false;  // the table was filled in this command
    bool yearsRead_ = false;        // the command read a year file
    // The grid of its own the cell fields show the centres of; null: the year files'.
    const OtherGridYears* cellFieldsGrid_ = nullptr;
    // The map's own read of the start year, made when a command left the
    // grid without it; allocated on first use.
    std::unique_ptr<YearReader> mapReader_;
    std::string fieldPictureName_;
    bool shownOnce_ = false;
    // Until the first show is done, the window's own error boxes wait in
    // startErrors_: raised while it is built, they would sit alone on the
    // screen before it.
    bool startShown_ = false;
    std::vector<QString> startErrors_;
    bool commandRunning_ = false;

    QPushButton* BitBtn1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* OpenNetcdfData = nullptr;  // "Open NetCDF data..."
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* StaticText4 = nullptr;

    std::array<SpinEdit*, 8> spins_{};  // indexed by Spin
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label9 = nullptr;
    QTableWidget* Grid = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    ChartsPage* chartsPage_ = nullptr;
    MapPage* mapPage_ = nullptr;
    GridMapPage* gridMapPage_ = nullptr;  // the Map page of a data set on a grid of its own
    // The data set and date whose day the grid map holds.
    struct ShownGridDay {
        const OtherGridYears* Source = nullptr;
        int Year = 0, Month = 0, Day = 0;
        bool operator==(const ShownGridDay&) const = default;
    };
    std::optional<ShownGridDay> shownGridDay_;
    MapWindow* mapWindow_ = nullptr;  // until first opened: none
    RegionPage* regionPage_ = nullptr;
};

}  // namespace cie
