#pragma once
// The first-run introduction: four pages, a main button that walks through
// them, and "Skip". Finishing either way stores the "seen" flag and hands
// over to the main screen.
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace hueloom::app {

class AppServices;
class PreferencesStore;

class OnboardingViewModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("services/app_services.h")
    QML_ELEMENT
    Q_PROPERTY(hueloom::app::AppServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QVariantList pages READ pages CONSTANT)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(QString mainButtonLabel READ mainButtonLabel NOTIFY currentPageChanged)
public:
    static constexpr int kPageTurnMs = 300;

    explicit OnboardingViewModel(QObject* parent = nullptr);

    AppServices* services() const { return _services; }
    void setServices(AppServices* services);
    // Where the flag is stored; the services hand in the shared store.
    void setStore(PreferencesStore* store) { _store = store; }

    // Each page: {"icon", "title", "body"}; icon names a drawing of OnboardingIcon.
    QVariantList pages() const;
    int pageCount() const;
    int currentPage() const { return _currentPage; }
    // Every page change of the page view, by swipe or by the main button.
    void setCurrentPage(int page);
    QString mainButtonLabel() const;

    // The main button: the next page, or finishing on the last one.
    Q_INVOKABLE void next();
    // Finishing or skipping.
    Q_INVOKABLE void complete();

signals:
    void servicesChanged();
    void currentPageChanged();
    // The page view should move to this page (animated); currentPage follows its change.
    void pageTurnRequested(int page);
    void nextScreenChosen(const QString& screen);

private:
    AppServices* _services = nullptr;
    PreferencesStore* _store = nullptr;
    int _currentPage = 0;
    bool _completed = false;
};

}  // namespace hueloom::app
