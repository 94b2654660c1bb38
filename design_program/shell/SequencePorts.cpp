/*
 * Adapts the program's Qt windows, message boxes, clipboard, stored settings, display units, AGMA
 * factors window and main-window chart to the interfaces the design sequence navigator calls.
 * Every window, control or chart lookup goes by name through the Forms collection at each call, so
 * a window loaded after the ports are made is still found, and a failed lookup raises
 * ControlMissing. ProgramSequencePorts builds each adapter from the Startup object and gathers
 * them, with the gear pair, run log and outputs object, into one NavigatorPorts value. Chart edits
 * go through the chart control's change() with a lambda that edits its model.
 */
#include "shell/SequencePorts.h"

#include "shell/OpenDesign.h"

#include "shell/Startup.h"
#include "shell/UnitSystem.h"
#include "shell/clsRegisty.h"

#include "chart/Chart.h"
#include "dialogs/MessageBox.h"
#include "forms/Forms.h"
#include "forms/FormsError.h"
#include "forms/TabStrip.h"
#include "shell/Clipboard.h"

#include <QPointer>

#include <stdexcept>

namespace cindrel::shell {

namespace {

// Passes the length explicitly, so a view that is not null-terminated, or that holds embedded
// nulls, converts exactly as far as its size reaches.
QString qText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Calls the handler on every click until released. A released binding's
// handler never runs again, also when the click that releases it is still
// running other handlers. It leaves the control's event only while the
// control still exists, which its widget tells: a control outlives its
// widget. A control without a widget keeps a handler that does nothing.
class ClickBinding : public sequence::Binding {
public:
    // The connected lambda holds only a weak pointer to token_, so once the binding resets token_
    // the lambda stays connected but skips the handler. widget_ is a QPointer, which turns null
    // when the widget is destroyed.
    ClickBinding(forms::Control& control, std::function<void()> handler)
        : control_(&control), widget_(control.widget()), token_(std::make_shared<char>())
    {
        // The id that connect returns is kept so that the destructor can disconnect this lambda
        // and no other.
        id_ = control.onClick.connect([token = std::weak_ptr<char>(token_), handler = std::move(handler)] {
            if (!token.expired())
                handler();
        });
    }
    ~ClickBinding() override
    {
        // Reset comes first, so the handler is already inert even when the disconnect below is
        // skipped or a click in progress reaches the lambda later.
        token_.reset();
        if (widget_ != nullptr)
            control_->onClick.disconnect(id_);
    }
    // A copy would share id_ and token_, so destroying one copy would disconnect and silence the
    // other's handler as well.
    ClickBinding(const ClickBinding&) = delete;
    ClickBinding& operator=(const ClickBinding&) = delete;

private:
    forms::Control* control_;
    QPointer<QWidget> widget_;
    // Only the lifetime of this allocation matters; its char value is never read.
    std::shared_ptr<char> token_;
    int id_ = 0;
};

} // namespace

// ---- Controls ----

forms::Control& FormControls::control(const sequence::ControlId& id) const
{
    // A ControlId that names a window itself is refused as well, because this lookup serves
    // controls only; window-level calls go through window() instead.
    forms::Control* found = windows_.findControl(qText(id.window), qText(id.name), id.index);
    if (found == nullptr || id.isWindow())
        sequence::raiseControlMissing(id);
    return *found;
}

forms::Form& FormControls::window(std::string_view name) const
{
    forms::Form* found = windows_.find(qText(name));
    if (found == nullptr)
        sequence::raiseControlMissing({std::string(name), "", -1});
    return *found;
}

// Converts the control's QVariant by its kind: Text as its string, Number as a decimal integer
// through toInt(), Boolean as "True" or "False". For example, a Number control holding 2 gives
// "2".
std::string FormControls::value(const sequence::ControlId& id) const
{
    const forms::Control& found = control(id);
    const QVariant value = found.value();
    switch (found.valueKind()) {
    case forms::ValueKind::Text:
        return value.toString().toStdString();
    case forms::ValueKind::Number:
        return std::to_string(value.toInt());
    case forms::ValueKind::Boolean:
        return value.toBool() ? "True" : "False";
    case forms::ValueKind::None:
        break;
    }
    // Reached for ValueKind::None and for any kind the switch does not list.
    forms::raiseFormsError(forms::NotSupported);
}

void FormControls::setValue(const sequence::ControlId& id, std::string_view value)
{
    // The text is handed over unconverted; unlike value(), no conversion by kind happens here.
    control(id).setValue(qText(value));
}

bool FormControls::enabled(const sequence::ControlId& id) const { return control(id).enabled(); }

void FormControls::setEnabled(const sequence::ControlId& id, bool enabled) { control(id).setEnabled(enabled); }

bool FormControls::visible(const sequence::ControlId& id) const { return control(id).visible(); }

void FormControls::setVisible(const sequence::ControlId& id, bool visible) { control(id).setVisible(visible); }

// Walks from the control up through its containers until it meets the panel. Every control passed
// on the way, the starting one included, must be visible and enabled, while the panel itself is
// not checked. A control that is the panel gives true at once. A button inside a hidden frame
// gives false, and so does a control outside the panel once the walk runs past the top container.
// Both lookups come first, so either id being missing raises.
bool FormControls::reachableOn(const sequence::ControlId& id, const sequence::ControlId& panel) const
{
    const forms::Control& on = control(panel);
    for (const forms::Control* at = &control(id); at != nullptr; at = at->container()) {
        if (at == &on)
            return true;
        if (!at->visible() || !at->enabled())
            return false;
    }
    return false;
}

void FormControls::setFocus(const sequence::ControlId& id) { control(id).setFocus(); }

// The click handler stays bound until the returned Binding is destroyed.
std::unique_ptr<sequence::Binding> FormControls::bindClick(const sequence::ControlId& id,
                                                           std::function<void()> handler)
{
    return std::make_unique<ClickBinding>(control(id), std::move(handler));
}

bool FormControls::windowVisible(std::string_view name) const { return window(name).visible(); }

void FormControls::setWindowVisible(std::string_view name, bool visible) { window(name).setVisible(visible); }

double FormControls::windowLeft(std::string_view name) const { return window(name).left(); }

double FormControls::windowTop(std::string_view name) const { return window(name).top(); }

void FormControls::setWindowLeft(std::string_view name, double twips) { window(name).setLeft(twips); }

void FormControls::setWindowTop(std::string_view name, double twips) { window(name).setTop(twips); }

// ---- Messages, clipboard ----

void MessageBoxes::show(int, std::string_view text)
{
    // The message number is not used; every box shows the text with an OK button and the product
    // name as title.
    dialogs::messageBox(qText(text), dialogs::OKOnly, QString::fromLatin1(ProductName));
}

void SystemClipboard::clear() { shellservices::clearClipboard(); }

void SystemClipboard::setText(std::string_view text) { shellservices::setClipboardText(qText(text)); }

// ---- Settings, units, the AGMA factors window ----

std::string StoredSettings::DecimalPrecision2(std::int32_t index) { return settings_.DecimalPrecision2(index); }

std::int32_t StoredSettings::DiamRad() { return settings_.DiamRad(); }

std::int32_t StoredSettings::Graphfontsize() { return settings_.Graphfontsize(); }

bool DisplayUnits::MetricUnits() const { return units_.MetricUnits; }
double DisplayUnits::LengthFactor() const { return units_.LengthFactor; }
double DisplayUnits::PressureFactor() const { return units_.PressureFactor; }
double DisplayUnits::TorqueFactor() const { return units_.TorqueFactor; }
double DisplayUnits::PowerFactor() const { return units_.PowerFactor; }
double DisplayUnits::ForceFactor() const { return units_.ForceFactor; }
double DisplayUnits::RMSFactor() const { return units_.RMSFactor; }
double DisplayUnits::VelocityFactor() const { return units_.VelocityFactor; }
std::string DisplayUnits::LengthUnits() const { return units_.LengthUnits; }
std::string DisplayUnits::PowerUnits() const { return units_.PowerUnits; }
std::string DisplayUnits::PressureUnits() const { return units_.PressureUnits; }
std::string DisplayUnits::TorqueUnits() const { return units_.TorqueUnits; }
std::string DisplayUnits::ForceUnits() const { return units_.ForceUnits; }
std::string DisplayUnits::TempUnits() const { return units_.TempUnits; }
std::string DisplayUnits::VelocityUnits() const { return units_.VelocityUnits; }

void AgmaWindowPort::setStopTheEvents(bool stop)
{
    // With no callback given, stopping the events does nothing.
    if (setStopTheEvents_)
        setStopTheEvents_(stop);
}

// With no callback given, the answer is true.
bool AgmaWindowPort::rateAtDesignLoad() { return !rateAtDesignLoad_ || rateAtDesignLoad_(); }

void AgmaWindowPort::workFactorsAgain()
{
    // With no callback given, nothing is worked again.
    if (workFactorsAgain_)
        workFactorsAgain_();
}

void AgmaWindowPort::selectTab(std::int32_t tab)
{
    const sequence::ControlId id{"frmAGMA", "tabMain", -1};
    // The tab strip is found again at each call. A control of that name that is not a TabStrip
    // counts as missing, the same as no control at all.
    auto* tabs = dynamic_cast<forms::TabStrip*>(windows_.findControl(QStringLiteral("frmAGMA"), QStringLiteral("tabMain")));
    if (tabs == nullptr)
        sequence::raiseControlMissing(id);
    tabs->setSelectedTab(tab);
}

// ---- The program's ports ----

namespace {

// Turns a null pointer from Startup into a logic_error that names the missing object. For example,
// a null gobjRegisty() gives "The navigator needs the settings object, which does not exist yet".
template <typename T>
T& existing(T* object, const char* name)
{
    if (object == nullptr)
        throw std::logic_error(std::string("The navigator needs ") + name + ", which does not exist yet");
    return *object;
}

} // namespace

// Members are initialised in declaration order, with ports_ last, so every adapter is built before
// ports_ takes it. The AGMA lambdas capture startup by reference and call startup.agmaWindow()
// only when invoked, so startup must outlive these ports.
ProgramSequencePorts::ProgramSequencePorts(Startup& startup)
    : controls_(startup.windows()),
      settings_(existing(startup.gobjRegisty(), "the settings object")),
      units_(startup.units()),
      agmaWindow_(
          startup.windows(), [&startup](bool stop) { startup.agmaWindow().StopTheEvents(stop); },
          [&startup] { return startup.agmaWindow().RateAtDesignLoad(); },
          [&startup] { startup.agmaWindow().WorkFactorsAgain(); }),
      chart_(startup.windows()),
      ports_{existing(startup.Oset(), "the gear pair"), controls_, messages_, clipboard_, settings_, units_,
             startup.runLog(), existing(startup.gobjOutputs(), "the outputs object"), agmaWindow_, &chart_}
{
    // Set after the aggregate initialisation of ports_, because it is a pointer member filled
    // separately.
    ports_.centreDistanceOffers = &startup.centreDistanceOffers();
    // The pair's involute form allowance follows the sheet's clearance boxes
    // (their window is loaded by now), and its default the pitch the steps read.
    ports_.pairInputsRead = [&startup] { followDesignFormAllowance(startup); };
    connectDesignFormAllowance(startup);
}

std::optional<sequence::AllowablePowers>
navigatorPowers(const std::optional<std::array<agma::AllowablePowerRow, 2>>& table)
{
    // An absent table stays absent rather than becoming a zero-filled one.
    if (!table)
        return std::nullopt;
    sequence::AllowablePowers powers;
    for (std::size_t row = 0; row < powers.size(); ++row) {
        const agma::AllowablePowerRow& from = (*table)[row];
        // Only the pinion and gear powers are narrowed to float. The key, description and
        // unrounded values are copied as they are, so a power such as 12.3456789012 becomes the
        // nearest float, about 12.345679.
        powers[row] = {from.key, static_cast<float>(from.pinion), static_cast<float>(from.gear), from.description,
                       from.pinionUnrounded, from.gearUnrounded};
    }
    return powers;
}

// ---- The chart control ----

namespace {

// Any value other than X maps to the Y axis.
chart::Axis axisOf(analyses::ChartAxis axis) { return axis == analyses::ChartAxis::X ? chart::Axis::X : chart::Axis::Y; }

QColor colourOf(const analyses::ChartColour& colour) { return QColor(colour.red, colour.green, colour.blue); }

chart::Symbol symbolOf(analyses::ChartSymbol symbol)
{
    switch (symbol) {
    case analyses::ChartSymbol::KeyPoint: return chart::Symbol::KeyPoint;
    case analyses::ChartSymbol::Disc: return chart::Symbol::Disc;
    case analyses::ChartSymbol::Square: return chart::Symbol::Square;
    case analyses::ChartSymbol::Default: break;
    }
    // Default, and any value the switch does not list, map to Disc. setPointStyle resolves Default
    // before it calls this.
    return chart::Symbol::Disc;
}

chart::Anchor anchorOf(analyses::ChartAnchor anchor)
{
    switch (anchor) {
    case analyses::ChartAnchor::North: return chart::Anchor::North;
    case analyses::ChartAnchor::South: return chart::Anchor::South;
    case analyses::ChartAnchor::East: return chart::Anchor::East;
    case analyses::ChartAnchor::West: return chart::Anchor::West;
    case analyses::ChartAnchor::NorthEast: return chart::Anchor::NorthEast;
    case analyses::ChartAnchor::NorthWest: return chart::Anchor::NorthWest;
    case analyses::ChartAnchor::SouthEast: return chart::Anchor::SouthEast;
    case analyses::ChartAnchor::SouthWest: return chart::Anchor::SouthWest;
    }
    // A value outside the listed anchors falls back to North.
    return chart::Anchor::North;
}

} // namespace

chart::Chart& MainWindowChart::control() const
{
    // A control of that name that is not a chart::Chart counts as missing, the same as no control.
    auto* found = dynamic_cast<chart::Chart*>(windows_.findControl(QStringLiteral("frmMain"), QStringLiteral("Chart2D1")));
    if (found == nullptr)
        sequence::raiseControlMissing({"frmMain", "Chart2D1", -1});
    return *found;
}

void MainWindowChart::holdRepaint(bool hold) { control().holdRepaint(hold); }

// The control takes the data in with the rest of the graph, when repainting is released.
void MainWindowChart::holdUpdates(bool) {}

void MainWindowChart::setHeader(const std::string& text, int fontSize, bool bold)
{
    // The three header fields are set inside one change() call rather than three.
    control().change([&](chart::ChartModel& model) {
        model.header = qText(text);
        model.headerFontSize = fontSize;
        model.headerBold = bold;
    });
}

void MainWindowChart::setAxisTitle(analyses::ChartAxis axis, const std::string& title)
{
    control().change([&](chart::ChartModel& model) { model.setAxisTitle(axisOf(axis), qText(title)); });
}

void MainWindowChart::setAxisFontSize(analyses::ChartAxis axis, int fontSize)
{
    control().change([&](chart::ChartModel& model) { model.setAxisFontSize(axisOf(axis), fontSize); });
}

analyses::ChartRange MainWindowChart::axisRange(analyses::ChartAxis axis)
{
    // Reads the axis scale from the model and returns its minimum and maximum.
    const chart::Scale scale = control().model().scale(axisOf(axis));
    return {scale.minimum, scale.maximum};
}

void MainWindowChart::setMissingValue(double value)
{
    control().change([&](chart::ChartModel& model) { model.setMissingValue(value); });
}

void MainWindowChart::setSeriesCount(int series)
{
    control().change([&](chart::ChartModel& model) { model.setSeriesCount(series); });
}

void MainWindowChart::setPointCount(int points)
{
    control().change([&](chart::ChartModel& model) { model.setPointCount(points); });
}

void MainWindowChart::setX(int point, double value)
{
    control().change([&](chart::ChartModel& model) { model.setX(point, value); });
}

double MainWindowChart::x(int point) { return control().model().x(point); }

void MainWindowChart::setY(int series, int point, double value)
{
    control().change([&](chart::ChartModel& model) { model.setY(series, point, value); });
}

double MainWindowChart::y(int series, int point) { return control().model().y(series, point); }

void MainWindowChart::resetSeriesStyles()
{
    control().change([](chart::ChartModel& model) { model.resetSeriesStyles(); });
}

void MainWindowChart::setSeriesStyle(int series, const analyses::ChartSeriesStyle& style)
{
    control().change([&](chart::ChartModel& model) {
        // Starts from the series' present style, so fields the analyses style does not carry, such
        // as its symbol, keep their values; only the colours, line width, line shown flag and
        // symbol size are replaced.
        chart::SeriesStyle own = model.seriesStyle(series);
        own.lineColour = colourOf(style.lineColour);
        own.lineWidth = style.lineWidth;
        own.lineShown = style.lineShown;
        own.symbolColour = colourOf(style.symbolColour);
        own.symbolSize = style.symbolSize;
        model.setSeriesStyle(series, own);
    });
}

void MainWindowChart::setPointStyle(int series, int point, const analyses::ChartPointStyle& style)
{
    control().change([&](chart::ChartModel& model) {
        // A Default symbol takes the series' own symbol, so the point keeps the series look unless
        // another symbol is given.
        const chart::Symbol symbol = style.symbol == analyses::ChartSymbol::Default
                                         ? model.seriesStyle(series).symbol
                                         : symbolOf(style.symbol);
        model.setPointStyle(series, point, {symbol, colourOf(style.colour), style.size});
    });
}

void MainWindowChart::removePointStyles()
{
    control().change([](chart::ChartModel& model) { model.removePointStyles(); });
}

void MainWindowChart::removeLabels()
{
    control().change([](chart::ChartModel& model) { model.removeLabels(); });
}

void MainWindowChart::addLabel(const analyses::ChartLabel& label)
{
    control().change([&](chart::ChartModel& model) {
        // The label's integer font size is widened to double for the model.
        model.addLabel({qText(label.text), label.x, label.y, anchorOf(label.anchor), label.connected, label.offset,
                        static_cast<double>(label.fontSize)});
    });
}

// Counts the labels in the chart's model, narrowed to int.
int MainWindowChart::labelCount() { return static_cast<int>(control().model().labels().size()); }

} // namespace cindrel::shell
