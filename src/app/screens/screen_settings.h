#pragma once
// The main screen's switches that live in the preferences: read once when the
// screen opens, written back when the user changes them. A value the store
// cannot give keeps its default; a failed write is logged and the new value
// still applies for this run.
//
// The setters are what the settings surfaces call; each announces the change
// the screen reacts to (a new sampling radius re-samples the pick, a focus
// switch recalculates it). Loading announces nothing of the kind.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "services/quality_display_mode.h"

namespace hueloom::app {

class PaletteStorage;
class PreferencesStore;

class ScreenSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The screen settings are made by the main screen")

    Q_PROPERTY(int samplingRadius READ samplingRadius WRITE setSamplingRadius NOTIFY changed)
    Q_PROPERTY(bool fleshFocusEnabled READ fleshFocusEnabled WRITE setFleshFocusEnabled NOTIFY changed)
    Q_PROPERTY(bool landscapeFocusEnabled READ landscapeFocusEnabled WRITE setLandscapeFocusEnabled NOTIFY changed)
    Q_PROPERTY(bool posterizationEnabled READ posterizationEnabled NOTIFY changed)
    Q_PROPERTY(int posterizationLevel READ posterizationLevel NOTIFY changed)
    Q_PROPERTY(bool paintRangeEnabled READ paintRangeEnabled NOTIFY changed)
    Q_PROPERTY(bool showAiButtons READ showAiButtons WRITE setShowAiButtons NOTIFY changed)
    Q_PROPERTY(QString qualityDisplayMode READ qualityDisplayModeName WRITE setQualityDisplayModeName NOTIFY changed)

public:
    // Posterization levels outside this range are stored by older versions or by hand.
    static constexpr int kMinPosterizationLevel = 2;
    static constexpr int kMaxPosterizationLevel = 16;

    explicit ScreenSettings(QObject* parent = nullptr);

    // Null: nothing is read or written.
    void setStore(PreferencesStore* store) { _store = store; }
    // Reads every switch from the store.
    void load();

    void setSamplingRadius(int radius);
    // The two focus modes are never on together, in the view nor in the store.
    void setFleshFocusEnabled(bool on);
    void setLandscapeFocusEnabled(bool on);
    void setQualityDisplayMode(QualityDisplayMode mode);
    void setQualityDisplayModeName(const QString& name) { setQualityDisplayMode(qualityDisplayModeFromName(name)); }
    void setShowAiButtons(bool on);
    // The filter surfaces' switches; the level is kept to 2..16. The screen
    // makes the derived pictures they ask for (FilterSession).
    void setPosterizationEnabled(bool on);
    void setPosterizationLevel(int level);
    void setPaintRangeEnabled(bool on);

    int samplingRadius() const { return _samplingRadius; }
    bool fleshFocusEnabled() const { return _fleshFocusEnabled; }
    bool landscapeFocusEnabled() const { return _landscapeFocusEnabled; }
    bool posterizationEnabled() const { return _posterizationEnabled; }
    int posterizationLevel() const { return _posterizationLevel; }
    bool paintRangeEnabled() const { return _paintRangeEnabled; }
    bool showAiButtons() const { return _showAiButtons; }
    QualityDisplayMode qualityDisplayMode() const { return _qualityDisplayMode; }
    QString qualityDisplayModeName() const { return hueloom::app::qualityDisplayModeName(_qualityDisplayMode); }

signals:
    void changed();
    // The user chose another sampling radius.
    void samplingRadiusEdited();
    // The user switched a focus mode: the ranking of recipes changed.
    void focusEdited();

private:
    void _setFocus(bool& changedMode, bool& otherMode, bool on, void (PaletteStorage::*saveChanged)(bool),
                   void (PaletteStorage::*saveOther)(bool));
    // Runs `write` on the store; a failure is logged under `what`.
    template <typename Write>
    void _save(const char* what, Write write);

    PreferencesStore* _store = nullptr;
    int _samplingRadius = 1;
    bool _posterizationEnabled = false;
    int _posterizationLevel = 8;
    bool _paintRangeEnabled = false;
    bool _fleshFocusEnabled = false;
    bool _landscapeFocusEnabled = false;
    QualityDisplayMode _qualityDisplayMode = QualityDisplayMode::stars;
    bool _showAiButtons = true;
};

}  // namespace hueloom::app
