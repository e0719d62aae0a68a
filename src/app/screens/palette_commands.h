#pragma once
// The main screen's palette commands: the palette builder (opened with the
// screen's palettes, its result stored and selected, deletions made at once
// with a notice), a palette proposed from what is on screen (the swatches
// shown over the picture, the new palette named, stored and selected), and
// the painter's palettes moved between computers as a JSON file.
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include "palette_mixer/image_analysis_service.h"
#include "screens/palette_builder_model.h"
#include "services/background_task.h"

namespace hueloom::app {

class ImageViewport;
class PaletteSession;
class PanelPresenter;

class PaletteCommands : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The palette commands are made by the main screen")
    Q_PROPERTY(hueloom::app::PaletteBuilderModel* builder READ builder CONSTANT)
    Q_PROPERTY(bool isAnalyzing READ isAnalyzing NOTIFY analyzingChanged)

public:
    static constexpr int kConfirmationNoticeMs = 3000;
    static constexpr int kProblemNoticeMs = 4000;

    PaletteCommands(PaletteSession* session, ImageViewport* viewport, PanelPresenter* panels,
                    QObject* parent = nullptr);

    void setBackgroundWorkObserver(BackgroundWorkObserver observer) { _observer = std::move(observer); }
    // The time that makes new ids ("custom_" + milliseconds); tests fix it.
    void setClock(std::function<qint64()> clock);

    PaletteBuilderModel* builder() const { return _builder; }
    bool isAnalyzing() const { return _isAnalyzing; }

    Q_INVOKABLE void openPaletteBuilder();
    // The builder with `code` selected beside the palette's paints (when the
    // palette has room for it): the recipe card's "Add a paint".
    Q_INVOKABLE void openPaletteBuilderWith(const QString& code);
    Q_INVOKABLE void analyzeImageForPalette();
    // The painter's palettes as a JSON array of palette objects, written atomically.
    Q_INVOKABLE void exportPalettes(const QUrl& file);
    // Replaces nothing unless every entry of the file is a well-formed
    // palette; then the file's palettes are added after the painter's own
    // (names kept unique, at most five in all).
    Q_INVOKABLE void importPalettes(const QUrl& file);

signals:
    void analyzingChanged();
    void noticeRequested(const QString& text, int durationMs);

private:
    void _applyBuilderResult(const QStringList& codes, const QString& id, const QString& name);
    void _deletePalette(const QString& id);
    void _finishAnalysis(const palette_mixer::ImageAnalysisResult& result);
    void _setAnalyzing(bool analyzing);

    PaletteSession* _session;
    ImageViewport* _viewport;
    PanelPresenter* _panels;
    PaletteBuilderModel* _builder;
    BackgroundWorkObserver _observer;
    std::function<qint64()> _clock;
    palette_mixer::ImageAnalysisService _analysis;
    bool _isAnalyzing = false;
};

}  // namespace hueloom::app
