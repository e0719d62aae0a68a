/*
 * Carries out the main screen's palette commands against a PaletteSession: it fills and opens a
 * PaletteBuilderModel it owns, passes the builder's finished result and deletions to the session,
 * makes a new palette from the displayed image through a background analysis, and writes or reads
 * the painter's palettes as a JSON array. The builder's signals are wired in the constructor, so
 * each builder outcome reaches the session through _applyBuilderResult or _deletePalette. One
 * clock supplies new ids both here and in the builder. Outcomes reach the interface only as
 * noticeRequested with a display time.
 */
#include "screens/palette_commands.h"

#include <algorithm>

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>

#include "common/atomic_file.h"
#include "screens/image_viewport.h"
#include "screens/palette_session.h"
#include "screens/panel_presenter.h"
#include "services/app_log.h"

namespace hueloom::app {

namespace pm = palette_mixer;

namespace {

const QString kCustomIdPrefix = QStringLiteral("custom_");
// A palettes file is a few hundred bytes; anything far larger is not one.
constexpr qint64 kMaxImportBytes = 1 << 20;

// What is on screen, as the analysis reads it.
imaging::PixelBuffer pixelsOf(const QImage& image) {
    // Converting to RGBA8888 gives every source image the same byte layout before the copy.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    imaging::PixelBuffer pixels(rgba.width(), rgba.height());
    // Copied row by row because a QImage scanline may carry padding; rowBytes is the unpadded
    // width, e.g. 3 pixels wide gives 3 * kBytesPerPixel bytes per row.
    const qsizetype rowBytes = qsizetype(rgba.width()) * imaging::kBytesPerPixel;
    for (int y = 0; y < rgba.height(); ++y) {
        std::memcpy(pixels.bytes.data() + y * rowBytes, rgba.constScanLine(y), std::size_t(rowBytes));
    }
    return pixels;
}

std::vector<std::string> codesOf(const QStringList& codes) {
    std::vector<std::string> list;
    for (const QString& code : codes) list.push_back(code.toStdString());
    return list;
}

}  // namespace

// The builder is a QObject child of this object, so it is destroyed with the commands.
PaletteCommands::PaletteCommands(PaletteSession* session, ImageViewport* viewport, PanelPresenter* panels,
                                 QObject* parent)
    : QObject(parent),
      _session(session),
      _viewport(viewport),
      _panels(panels),
      _builder(new PaletteBuilderModel(this)),
      _clock([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    // Every palette the builder finishes with reaches the session through this connection.
    connect(_builder, &PaletteBuilderModel::finished, this, &PaletteCommands::_applyBuilderResult);
    // A palette deleted in the builder's list is gone at once; the builder stays open.
    connect(_builder, &PaletteBuilderModel::deleteRequested, this, &PaletteCommands::_deletePalette);
}

void PaletteCommands::setClock(std::function<qint64()> clock) {
    // Copied before the move, so ids made here and ids made by the builder come from the same
    // clock.
    _clock = clock;
    _builder->setClock(std::move(clock));
}

// ---------------------------------------------------------------- the builder

void PaletteCommands::openPaletteBuilder() { openPaletteBuilderWith(QString()); }

void PaletteCommands::openPaletteBuilderWith(const QString& code) {
    PaletteBuilderInputs inputs;
    // The inputs are gathered from the session afresh on each open.
    inputs.currentName = _session->paletteName();
    inputs.existingNames = _session->allPaletteNames();
    const QString selectedId = _session->selectedPaletteId();
    // currentCodes stays empty when no palette is selected.
    if (!selectedId.isEmpty()) inputs.currentCodes = _session->paintCodesOf(selectedId.toStdString());
    // Only an id with the custom prefix counts as the painter's own, which starts the builder in
    // edit mode.
    if (selectedId.startsWith(kCustomIdPrefix)) inputs.existingId = selectedId;
    inputs.customPalettes = _session->customPaletteData();
    const std::string added = code.toStdString();
    // The added code joins only when it is non-empty, not already present and the palette has
    // fewer than kMaxPaints codes; a 15-code palette opens unchanged.
    if (!added.empty() && std::find(inputs.currentCodes.begin(), inputs.currentCodes.end(), added) ==
                              inputs.currentCodes.end() &&
        inputs.currentCodes.size() < static_cast<std::size_t>(PaletteBuilderModel::kMaxPaints)) {
        inputs.currentCodes.push_back(added);
    }
    appLog(code.isEmpty() ? QStringLiteral("PaletteBuilder: opened")
                          : QStringLiteral("PaletteBuilder: opened with ") + code + QStringLiteral(" added"));
    _builder->open(std::move(inputs));
}

void PaletteCommands::_applyBuilderResult(const QStringList& codes, const QString& id, const QString& name) {
    // The session decides whether the result was stored or only selected; any other outcome logs
    // nothing.
    const auto outcome = _session->applyBuilderResult(codesOf(codes), id, name);
    if (outcome == PaletteSession::BuilderOutcome::saved) {
        appLog(QStringLiteral("PaletteBuilder: saved %1 (%2 paints)").arg(name).arg(codes.size()));
    } else if (outcome == PaletteSession::BuilderOutcome::selected) {
        appLog(QStringLiteral("PaletteBuilder: selected ") + id);
    }
}

void PaletteCommands::_deletePalette(const QString& id) {
    // The notice shows only when the session reports a deleted palette's name.
    if (const auto name = _session->deletePalette(id)) {
        emit noticeRequested(tr("%1 deleted").arg(*name), kConfirmationNoticeMs);
    }
}

// ---------------------------------------------------------------- from the picture

void PaletteCommands::_setAnalyzing(bool analyzing) {
    // Emits only on a real change.
    if (_isAnalyzing == analyzing) return;
    _isAnalyzing = analyzing;
    emit analyzingChanged();
}

void PaletteCommands::analyzeImageForPalette() {
    // No image, or an analysis already running, makes the command do nothing, so at most one
    // analysis is started from here at a time.
    if (!_viewport->hasImage() || _isAnalyzing) return;
    // Refused before any work once the custom palette limit is reached, because the result is
    // stored as a new custom palette.
    if (_session->customPaletteCount() >= PaletteSession::kMaxCustomPalettes) {
        emit noticeRequested(tr("Maximum palettes reached. Delete one first."), kProblemNoticeMs);
        return;
    }
    _setAnalyzing(true);
    // An exception while preparing or scheduling clears the busy flag, so the command can be used
    // again.
    try {
        // What is on screen: a posterized or paint-range view is analysed as shown.
        const pm::ImageAnalysisService::Request request = _analysis.beginAnalysis(pixelsOf(_viewport->displayImage()));
        runInBackground(
            this,
            [observer = _observer, message = request.message] {
                if (observer) observer("analyze");
                return pm::analyzeImage(message);
            },
            [this, request](std::optional<pm::ImageAnalysisResult> result, std::exception_ptr error) {
                if (!result) {
                    appLog(QStringLiteral("ImageAnalysis: failed: ") + backgroundErrorText(error));
                    _setAnalyzing(false);
                    return;
                }
                const auto current = _analysis.finishAnalysis(request, std::move(*result));
                if (!current) return;  // a newer analysis answers instead
                _finishAnalysis(*current);
            });
    } catch (const std::exception& error) {
        appLog(QStringLiteral("ImageAnalysis: failed: ") + QString::fromUtf8(error.what()));
        _setAnalyzing(false);
    }
}

void PaletteCommands::_finishAnalysis(const pm::ImageAnalysisResult& result) {
    // No matched paints means no palette: a notice explains and nothing is stored.
    if (result.matchedPaints.empty()) {
        emit noticeRequested(tr("Could not extract enough colors"), kProblemNoticeMs);
        _setAnalyzing(false);
        return;
    }
    std::vector<pm::PaintColor> paints;
    std::vector<std::string> codes;
    for (const auto& matched : result.matchedPaints) {
        paints.push_back(matched.paint);
        codes.push_back(matched.paint.code);
    }
    // The matched swatches are shown over the picture in the order they were matched.
    _panels->showAnalysisOverlay(std::move(paints));
    const QString name = _session->imagePaletteName();
    // Stored under a fresh "custom_" id from the clock and the name the session proposes.
    _session->addCustomPalette(kCustomIdPrefix + QString::number(_clock()), name, codes);
    appLog(QStringLiteral("ImageAnalysis: %1 created (%2 paints)").arg(name).arg(codes.size()));
    emit noticeRequested(tr("%1 created (%2 paints)").arg(name).arg(codes.size()), kConfirmationNoticeMs);
    // The busy flag clears last, after the palette is stored and the notice sent.
    _setAnalyzing(false);
}

// ---------------------------------------------------------------- import and export

void PaletteCommands::exportPalettes(const QUrl& file) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    // Only the painter's own palettes are exported; with none, the file holds "[]".
    for (const auto& data : _session->customPaletteData()) array.push_back(data.toJson());
    try {
        // Indented by two spaces with a final newline; any exception from the write becomes a log
        // line and a problem notice.
        writeFileAtomically(file.toLocalFile().toStdString(), array.dump(2) + "\n");
        emit noticeRequested(tr("%1 palettes exported").arg(array.size()), kConfirmationNoticeMs);
    } catch (const std::exception& error) {
        appLog(QStringLiteral("PaletteExport: ") + QString::fromUtf8(error.what()));
        emit noticeRequested(tr("Could not export the palettes: %1").arg(QString::fromUtf8(error.what())),
                             kProblemNoticeMs);
    }
}

void PaletteCommands::importPalettes(const QUrl& file) {
    // Each refusal logs its reason and shows it; returning refuse(...) ends the import with
    // nothing changed.
    const auto refuse = [this](const QString& reason) {
        appLog(QStringLiteral("PaletteImport: refused: ") + reason);
        emit noticeRequested(tr("Palettes not imported: %1").arg(reason), kProblemNoticeMs);
    };
    QFile input(file.toLocalFile());
    if (!input.open(QIODevice::ReadOnly)) return refuse(input.errorString());
    // The size is checked before reading, so a file over 1 MiB (1 << 20 bytes) is never read.
    if (input.size() > kMaxImportBytes) return refuse(tr("the file is too large"));
    std::vector<pm::CustomPaletteData> imported;
    try {
        // The whole file is parsed and checked before anything is changed; a parse error lands in
        // the outer catch.
        const auto json = nlohmann::json::parse(input.readAll().toStdString());
        if (!json.is_array()) return refuse(QStringLiteral("the file holds no list of palettes"));
        for (std::size_t i = 0; i < json.size(); ++i) {
            try {
                // Each entry is converted on its own so the refusal can name it, counting from 1:
                // a bad third entry gives "entry 3".
                imported.push_back(pm::CustomPaletteData::fromJson(json[i]));
            } catch (const std::exception& error) {
                return refuse(tr("entry %1 is not a palette (%2)").arg(i + 1).arg(QString::fromUtf8(error.what())));
            }
            // One entry with no paint codes refuses the whole file.
            if (imported.back().paintCodes.empty())
                return refuse(tr("entry %1 has no paints").arg(i + 1));
        }
    } catch (const nlohmann::json::exception& error) {
        return refuse(tr("the file is not JSON (%1)").arg(QString::fromUtf8(error.what())));
    }
    // An empty array is refused as well.
    if (imported.empty()) return refuse(tr("the file holds no palettes"));
    std::vector<pm::CustomPaletteData> all = _session->customPaletteData();
    // All or nothing against the limit: were it 5, 3 kept palettes plus 3 imported would refuse
    // the whole file.
    if (all.size() + imported.size() > std::size_t{PaletteSession::kMaxCustomPalettes})
        return refuse(tr("at most %1 palettes can be kept; delete some first").arg(PaletteSession::kMaxCustomPalettes));
    QStringList names = _session->allPaletteNames();
    // Ids count up from a single clock reading so a batch never repeats one: a clock of 42 gives
    // custom_42, custom_43, and so on.
    qint64 idTime = _clock();
    for (auto& data : imported) {
        // New ids and unique names, so an imported palette never replaces one of the painter's own.
        data.id = (kCustomIdPrefix + QString::number(idTime++)).toStdString();
        // Each name is made unique against every existing name and the names imported before it:
        // two imported "Warm" beside an existing "Warm" become "Warm (2)" and "Warm (3)".
        const QString name = PaletteBuilderModel::resolveName(QString::fromStdString(data.name), false, {}, names);
        data.name = name.toStdString();
        names.append(name);
        all.push_back(std::move(data));
    }
    // All custom palettes are replaced in one call, the painter's own first and in their order.
    _session->replaceCustomPalettes(std::move(all));
    // An open builder gets the new list and names, so a later save there avoids the imported
    // names.
    if (_builder->isOpen()) _builder->refreshPalettes(_session->customPaletteData(), _session->allPaletteNames());
    // imported keeps its size after its elements were moved out, so the count is still right.
    emit noticeRequested(tr("%1 palettes imported").arg(imported.size()), kConfirmationNoticeMs);
}

}  // namespace hueloom::app
