#pragma once
// The body of the settings surfaces (the landscape side panel and the
// portrait sheet): a local copy of each setting, so a control reacts at once,
// and one "edited" signal per setting that the main screen answers by
// applying, re-running and persisting the change. The main screen hands its
// values back with setInputs; a copy is replaced only where the input itself
// changed, so a change made elsewhere (the screen turning a focus mode off)
// reaches the controls while a copy nobody else touched stays as the user set it.
//
// The account block and the About section are parts of their own.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "screens/about_section.h"
#include "screens/account_block.h"

namespace hueloom::app {

struct SettingsValues {
    bool fleshFocusEnabled = false;
    bool landscapeFocusEnabled = false;
    int samplingRadius = 1;
    QString qualityDisplayMode = QStringLiteral("stars");
    bool includeTertiary = true;
    bool includeQuaternary = true;
    bool showAiButtons = true;
    bool operator==(const SettingsValues&) const = default;
};

class SettingsContent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings content is made by the main screen")

    Q_PROPERTY(bool fleshFocusEnabled READ fleshFocusEnabled WRITE setFleshFocusEnabled NOTIFY changed)
    Q_PROPERTY(bool landscapeFocusEnabled READ landscapeFocusEnabled WRITE setLandscapeFocusEnabled NOTIFY changed)
    Q_PROPERTY(int samplingRadius READ samplingRadius WRITE setSamplingRadius NOTIFY changed)
    Q_PROPERTY(QString qualityDisplayMode READ qualityDisplayMode WRITE setQualityDisplayMode NOTIFY changed)
    Q_PROPERTY(bool includeTertiary READ includeTertiary WRITE setIncludeTertiary NOTIFY changed)
    Q_PROPERTY(bool includeQuaternary READ includeQuaternary WRITE setIncludeQuaternary NOTIFY changed)
    Q_PROPERTY(bool showAiButtons READ showAiButtons WRITE setShowAiButtons NOTIFY changed)
    // The sample radius choices, smallest first.
    Q_PROPERTY(QList<int> samplingRadii READ samplingRadii CONSTANT)
    Q_PROPERTY(hueloom::app::AccountBlock* account READ account CONSTANT)
    Q_PROPERTY(hueloom::app::AboutSection* about READ about CONSTANT)

public:
    explicit SettingsContent(QObject* parent = nullptr);

    // The owner's current values; see the note at the top.
    void setInputs(const SettingsValues& inputs);
    SettingsValues values() const { return _values; }

    // The user's edits: each sets its copy and announces the new value.
    // Turning one focus mode on turns the other off; turning it off leaves the other.
    void setFleshFocusEnabled(bool on);
    void setLandscapeFocusEnabled(bool on);
    // Only the offered radii are taken; anything else is ignored.
    void setSamplingRadius(int radius);
    // "stars" or "emoji"; anything else is ignored.
    void setQualityDisplayMode(const QString& mode);
    void setIncludeTertiary(bool on);
    void setIncludeQuaternary(bool on);
    void setShowAiButtons(bool on);

    bool fleshFocusEnabled() const { return _values.fleshFocusEnabled; }
    bool landscapeFocusEnabled() const { return _values.landscapeFocusEnabled; }
    int samplingRadius() const { return _values.samplingRadius; }
    QString qualityDisplayMode() const { return _values.qualityDisplayMode; }
    bool includeTertiary() const { return _values.includeTertiary; }
    bool includeQuaternary() const { return _values.includeQuaternary; }
    bool showAiButtons() const { return _values.showAiButtons; }
    static QList<int> samplingRadii() { return {1, 5, 10, 15}; }

    AccountBlock* account() const { return _account; }
    AboutSection* about() const { return _about; }

signals:
    void changed();
    void fleshFocusEnabledEdited(bool on);
    void landscapeFocusEnabledEdited(bool on);
    void samplingRadiusEdited(int radius);
    void qualityDisplayModeEdited(const QString& mode);
    void includeTertiaryEdited(bool on);
    void includeQuaternaryEdited(bool on);
    void showAiButtonsEdited(bool on);

private:
    SettingsValues _values;
    // The last inputs the owner gave; none before the first.
    std::optional<SettingsValues> _inputs;
    AccountBlock* _account = nullptr;
    AboutSection* _about = nullptr;
};

}  // namespace hueloom::app
