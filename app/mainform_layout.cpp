// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls: names, captions, start values, places and tab order.
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>

#include "app/mainform.h"
#include "app/map_page.h"
#include "app/region_page.h"
#include "app/spin_edit.h"
#include "app/window_icon.h"
#include "viewer/captions.h"

namespace cie {
namespace {

constexpr int kClientWidth = 687;
constexpr int kClientHeight = 562;
constexpr int kGridColumns = 5;
constexpr int kGridRows = 14;
constexpr int kGridColumnWidth = 105;

// 11 pixels high, the size the positions were laid out for; a face with
// narrow metrics first, so that the captions fit their places.
QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("Helvetica"), QStringLiteral("Sans Serif")});
    font.setPixelSize(11);
    return font;
}

QFont Bold(QFont font, int pixelSize = 0) {
    font.setBold(true);
    if (pixelSize > 0) font.setPixelSize(pixelSize);
    return font;
}

QString Blanks(int count) { return QString(count, u' '); }

// A black summation sign; QIcon derives the greyed disabled copy.
QIcon SummationIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const QPointF sign[] = {{12.5, 2.5}, {3.5, 2.5}, {8.5, 8.0}, {3.5, 13.5}, {12.5, 13.5}};
    painter.drawPolyline(sign, 5);
    return QIcon(pixmap);
}

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A label that sizes itself to its caption, placed by its top left corner.
QLabel* AutoLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
    QLabel* label = Named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, QRect place) {
    QPushButton* button = Named(new QPushButton(text, parent), name);
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

// The width a button needs for its caption and icon, with a few pixels of
// frame either side.
int CaptionWidth(const QPushButton* button) {
    return button->fontMetrics().horizontalAdvance(button->text()) +
           (button->icon().isNull() ? 0 : button->iconSize().width() + 4) + 8;
}

// Buttons of one column widened alike where a face of wide metrics needs it
// for a caption, up to `right`; at the window's own face they keep `width`.
void WidenToFit(std::initializer_list<QPushButton*> column, int width, int right) {
    for (QPushButton* button : column) width = std::max(width, CaptionWidth(button));
    for (QPushButton* button : column) button->resize(std::min(width, right - button->x()), button->height());
}

}  // namespace

Tmainform::Tmainform(MainformOptions options) : QWidget(nullptr), options_(std::move(options)) {
    UseDefaultHooks();
    BuildWindow();
    BuildPage();
    BuildChartsAndMap();
    BuildRegionPage();
    BindEvents();
    SetTabOrder();
    FormCreate();
}

Tmainform::~Tmainform() = default;

void Tmainform::BuildWindow() {
    setObjectName(QStringLiteral("mainform"));
    setWindowTitle(QStringLiteral("CIE daily doses [kJ/m2] : Erythemally effective UV radiation  :  1958 - 2002"));
    // An ordinary top-level window (in the taskbar and Alt-Tab, which skip a
    // dialog without a leader): title bar and close box only, not resizable.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(WindowIcon());
    setFixedSize(kClientWidth, kClientHeight);
    setFont(WindowFont());
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    BitBtn1 = Button(this, "BitBtn1", QStringLiteral("Close"), {584, 520, 95, 25});
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Esc presses the Close button wherever the focus is, but an open list
    // or popup (a combo box's list, a menu) is closed by it and nothing more:
    // the key meant that popup, and closing the window would lose the work.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        BitBtn1->click();
    });

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->setGeometry(8, 8, 673, 497);
    TabSheet1 = Named(new QWidget(), "TabSheet1");
    PageControl1->addTab(TabSheet1, QStringLiteral("Daily sums"));
    PageControl1->setCurrentWidget(TabSheet1);

    BitBtn4 = Button(this, "BitBtn4", QStringLiteral("About"), {8, 520, 95, 25});
    OpenNetcdfData = Button(this, "OpenNetcdfData", QStringLiteral("Open NetCDF data\u2026"), {108, 520, 112, 25});
    OpenNetcdfData->setToolTip(
        QStringLiteral("Read the doses from a NetCDF file of daily doses on this grid instead of the year files"));
    StaticText2 = AutoLabel(this, "StaticText2", QStringLiteral("VELTRA UV CLIMATOLOGY over Europe"), 224, 512);
    StaticText3 = AutoLabel(this, "StaticText3",
                            QStringLiteral("( 25\u00B0W to 35\u00B0E and 30\u00B0N to 80\u00B0N )"), 248, 528);
    StaticText4 = AutoLabel(this, "StaticText4", QStringLiteral("from 1958 to 2002"), 296, 544);
    for (QLabel* text : {StaticText2, StaticText3, StaticText4}) {
        text->setFont(Bold(font()));
        text->adjustSize();
    }
}

void Tmainform::BuildPage() {
    QWidget* page = TabSheet1;
    AutoLabel(page, "Label5",
              QStringLiteral("Day") + Blanks(10) + QStringLiteral("Monht") + Blanks(6) + QStringLiteral("Year"), 64,
              16);
    AutoLabel(page, "Label1", QStringLiteral("From:"), 16, 44);
    AutoLabel(page, "Label2", QStringLiteral("To:"), 16, 76);
    AutoLabel(page, "Label7", QStringLiteral("Geographic coordinates:"), 256, 16);
    AutoLabel(page, "Label3", QStringLiteral("Latitude") + Blanks(6) + QStringLiteral("N:"), 256, 44);
    AutoLabel(page, "Label4", QStringLiteral("Longitude") + Blanks(3) + QStringLiteral("E: "), 256, 76);
    AutoLabel(page, "Label8", QStringLiteral("Daily sum [kJ/m2]:"), 560, 16);
    Label9 = AutoLabel(page, "Label9", Blanks(10), 224, 104);
    Label6 = AutoLabel(page, "Label6", QStringLiteral("Monthly statistic:"), 16, 120);
    AutoLabel(page, "Label10", QStringLiteral("Export to csv:"), 560, 120);
    AutoLabel(page, "Label13", QStringLiteral("Separator:"), 560, 416);

    struct SpinPlace {
        cie::Spin Spin;
        const char* Name;
        QRect Place;
        const char* Accessible;  // the labels beside it say this to the eye
    };
    const SpinPlace spinPlaces[] = {
        {Spin::StartDay, "SEDfrom", {64, 40, 41, 22}, "From day"},
        {Spin::StartMonth, "SEMfrom", {112, 40, 41, 22}, "From month"},
        {Spin::StartYear, "SERfrom", {160, 40, 57, 22}, "From year"},
        {Spin::EndDay, "SEDto", {64, 72, 41, 22}, "To day"},
        {Spin::EndMonth, "SEMto", {112, 72, 41, 22}, "To month"},
        {Spin::EndYear, "SERto", {160, 72, 57, 22}, "To year"},
        {Spin::Latitude, "SElat", {336, 40, 49, 22}, "Latitude, degrees north"},
        {Spin::Longitude, "SElon", {336, 72, 49, 22}, "Longitude, degrees east"},
    };
    for (const SpinPlace& p : spinPlaces) {
        SpinEdit* spin = Named(new SpinEdit(RangeOf(p.Spin), page), p.Name);
        spin->setGeometry(p.Place);
        spin->setAccessibleName(QString::fromLatin1(p.Accessible));
        spins_[static_cast<std::size_t>(p.Spin)] = spin;
    }

    const int startYear = RangeOf(Spin::StartYear).Start, endYear = RangeOf(Spin::EndYear).Start;
    BitBtn2 = Button(page, "BitBtn2", QString::fromStdString(ReadYearCaption(startYear)), {400, 40, 145, 25});
    BitBtn3 = Button(page, "BitBtn3", QString::fromStdString(ReadYearsCaption(startYear, endYear)), {400, 72, 145, 25});
    const QIcon summation = SummationIcon();
    BitBtn2->setIcon(summation);
    BitBtn3->setIcon(summation);
    FitReadButtons();

    ProgressBar1 = Named(new QProgressBar(page), "ProgressBar1");
    ProgressBar1->setOrientation(Qt::Vertical);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(232, 40, 10, 54);
    ProgressBar1->setAccessibleName(QStringLiteral("Reading progress"));

    Bevel1 = Named(new QFrame(page), "Bevel1");
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setGeometry(560, 40, 95, 25);
    Bevel1->setToolTip(QStringLiteral("Change date or coordinates"));

    StaticText1 = Named(new QLabel(QStringLiteral("0"), page), "StaticText1");
    StaticText1->setTextFormat(Qt::PlainText);
    StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StaticText1->setFont(Bold(font()));
    StaticText1->setGeometry(565, 44, 84, 17);
    StaticText1->setAccessibleName(QStringLiteral("Daily sum, kJ/m2"));

    BuildGrid();

    BitBtn5 = Button(page, "BitBtn5", QStringLiteral("Monthly statistic"), {560, 144, 95, 25});
    BitBtn6 = Button(page, "BitBtn6", QStringLiteral("Daily sums"), {560, 176, 95, 25});
    BitBtn7 = Button(page, "BitBtn7", QStringLiteral("Monthly sums"), {560, 208, 95, 25});
    BitBtn8 = Button(page, "BitBtn8", QStringLiteral("Open last exp."), {560, 384, 95, 25});
    WidenToFit({BitBtn5, BitBtn6, BitBtn7, BitBtn8}, 95, kClientWidth - 17);

    // Siblings with auto-exclusive radio buttons form one group.
    RadioButton2 = Named(new QRadioButton(QStringLiteral(";"), page), "RadioButton2");
    RadioButton1 = Named(new QRadioButton(QStringLiteral(","), page), "RadioButton1");
    for (QRadioButton* radio : {RadioButton2, RadioButton1}) radio->setFont(Bold(font(), 16));
    RadioButton2->setAccessibleName(QStringLiteral("Separator semicolon"));
    RadioButton1->setAccessibleName(QStringLiteral("Separator comma"));
    RadioButton2->setGeometry(560, 432, 33, 17);
    RadioButton1->setGeometry(624, 432, 33, 17);
    // Tab reaches the group at its selected button; the arrow keys move
    // the selection within the group.
    for (QRadioButton* radio : {RadioButton2, RadioButton1}) {
        connect(radio, &QRadioButton::toggled, radio,
                [radio](bool checked) { radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); });
        radio->setFocusPolicy(Qt::ClickFocus);
    }
    RadioButton2->setChecked(true);
}

void Tmainform::BuildGrid() {
    Grid = Named(new QTableWidget(kGridRows, kGridColumns, TabSheet1), "Grid");
    Grid->setGeometry(16, 144, 529, 309);
    Grid->setAccessibleName(QStringLiteral("Monthly statistic"));
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    for (QHeaderView* header : {Grid->horizontalHeader(), Grid->verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    Grid->horizontalHeader()->setDefaultSectionSize(kGridColumnWidth);
    Grid->verticalHeader()->setDefaultSectionSize(21);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setFrameStyle(QFrame::Box | QFrame::Plain);
    Grid->setLineWidth(1);
    Grid->setShowGrid(true);
    Grid->setWordWrap(false);
    Grid->setTextElideMode(Qt::ElideNone);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Tab does not enter the table; once clicked, Tab moves from cell to cell.
    Grid->setFocusPolicy(Qt::ClickFocus);
    Grid->setTabKeyNavigation(true);

    const QBrush headingFace = palette().brush(QPalette::Button);
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            auto* item = new QTableWidgetItem();
            if (row == 0 || column == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(headingFace);
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
            Grid->setItem(row, column, item);
        }
    }
}

void Tmainform::FitReadButtons() { WidenToFit({BitBtn2, BitBtn3}, 145, 558); }

// The columns are 105 pixels wide, the first wider where a face of wide
// metrics (a minimal system's only sans face) needs it for the corner
// heading, the others sharing what is left.
void Tmainform::FitGridColumns() {
    const QTableWidgetItem* corner = Grid->item(0, 0);
    if (!corner) return;
    QString heading = corner->text();
    while (heading.endsWith(u' ')) heading.chop(1);
    const int margin = 2 * (Grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid) + 1);
    const int total = kGridColumns * kGridColumnWidth;
    const int first = std::max(kGridColumnWidth, Grid->fontMetrics().horizontalAdvance(heading) + margin);
    const int rest = total - first;
    Grid->setColumnWidth(0, first);
    for (int column = 1; column < kGridColumns; ++column)
        Grid->setColumnWidth(column, rest * column / (kGridColumns - 1) - rest * (column - 1) / (kGridColumns - 1));
}

namespace {

// The controls Tab reaches on `page`, in the page's own order.
QList<QWidget*> TabChainOf(QWidget* page) {
    QList<QWidget*> chain;
    for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) chain.append(w);
    if (page->focusPolicy() & Qt::TabFocus) chain.prepend(page);
    return chain;
}

}  // namespace

void Tmainform::SetTabOrder() {
    auto spin = [this](Spin s) -> QWidget* { return spins_[static_cast<std::size_t>(s)]; };
    // Window: BitBtn1, the page, BitBtn4. Page: BitBtn2, the spins, the
    // grid (skipped by Tab), BitBtn3, the exports, the separator, BitBtn8.
    // The other pages' controls follow in their own order (Tab skips the
    // hidden pages), so on every page Tab runs Close, tabs, page, About.
    QList<QWidget*> chain = {
        BitBtn1,
        PageControl1,
        BitBtn2,
        spin(Spin::StartDay),
        spin(Spin::StartMonth),
        spin(Spin::StartYear),
        spin(Spin::EndDay),
        spin(Spin::EndMonth),
        spin(Spin::EndYear),
        spin(Spin::Latitude),
        spin(Spin::Longitude),
        Grid,
        BitBtn3,
        BitBtn5,
        BitBtn6,
        BitBtn7,
        RadioButton1,
        RadioButton2,
        BitBtn8,
    };
    for (QWidget* page :
         {static_cast<QWidget*>(chartsPage_), static_cast<QWidget*>(mapPage_), static_cast<QWidget*>(regionPage_)})
        chain += TabChainOf(page);
    chain.append(BitBtn4);
    chain.append(OpenNetcdfData);
    for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace cie
