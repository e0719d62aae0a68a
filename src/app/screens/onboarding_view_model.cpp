/*
 * Drives the first-run introduction: a fixed table of four pages is turned into translated maps
 * for the view, and the current page is kept in range. The main button either asks the view to
 * turn the page or, on the last page, completes. Completing stores the seen flag in the
 * preferences store taken from the services, then names the colour picker as the next screen, and
 * it happens once only.
 */
#include "screens/onboarding_view_model.h"

#include <QCoreApplication>
#include <array>

#include "screens/screen_names.h"
#include "services/app_log.h"
#include "services/app_services.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"

namespace hueloom::app {

namespace {

struct PageData {
    const char* icon;
    const char* title;
    const char* body;
};

// Strings are only marked here under the class's context, so tr in pages() finds their
// translations when it runs.
constexpr std::array<PageData, 4> kPages{{
    {"palette", QT_TRANSLATE_NOOP("hueloom::app::OnboardingViewModel", "Mix any color from\nyour oil palette."),
     QT_TRANSLATE_NOOP("hueloom::app::OnboardingViewModel", "Load a photo, tap a color, and get a real\npaint mixing recipe instantly.")},
    {"science", QT_TRANSLATE_NOOP("hueloom::app::OnboardingViewModel", "Recipes from paints\nyou actually own."),
     QT_TRANSLATE_NOOP("hueloom::app::OnboardingViewModel", "Build custom palettes from 130+ paints.\nFocus modes for portraits and landscapes.")},
    {"chat", QT_TRANSLATE_NOOP("hueloom::app::OnboardingViewModel", "Your painting\nassistant."),
     QT_TRANSLATE_NOOP("hueloom::app::OnboardingViewModel", "AI recipes, palette advisor, and mentor chat.")},
    {"photo_filter", QT_TRANSLATE_NOOP("hueloom::app::OnboardingViewModel", "See your reference\ndifferently."),
     QT_TRANSLATE_NOOP("hueloom::app::OnboardingViewModel", "Posterize, grayscale, and blur filters\nfor value studies and shape simplification.")},
}};

// With four pages this is 3.
constexpr int kLastPage = static_cast<int>(kPages.size()) - 1;

}  // namespace

OnboardingViewModel::OnboardingViewModel(QObject* parent) : QObject(parent) {}

void OnboardingViewModel::setServices(AppServices* services) {
    if (_services == services) return;
    _services = services;
    // The store follows the services, and null services clear it; setStore can still replace it
    // afterwards.
    _store = _services ? _services->preferences() : nullptr;
    emit servicesChanged();
}

QVariantList OnboardingViewModel::pages() const {
    QVariantList result;
    for (const PageData& page : kPages) {
        result.append(QVariantMap{{QStringLiteral("icon"), QString::fromUtf8(page.icon)},
                                  {QStringLiteral("title"), tr(page.title)},
                                  {QStringLiteral("body"), tr(page.body)}});
    }
    return result;
}

int OnboardingViewModel::pageCount() const { return static_cast<int>(kPages.size()); }

void OnboardingViewModel::setCurrentPage(int page) {
    // Out-of-range or unchanged pages are ignored, so no signal is emitted for them.
    if (page < 0 || page > kLastPage || page == _currentPage) return;
    _currentPage = page;
    emit currentPageChanged();
}

QString OnboardingViewModel::mainButtonLabel() const {
    return _currentPage >= kLastPage ? tr("Get Started") : tr("Next");
}

void OnboardingViewModel::next() {
    if (_currentPage >= kLastPage) {
        complete();
        return;
    }
    // currentPage is not changed here: the view animates the turn and then reports the new page
    // through setCurrentPage.
    emit pageTurnRequested(_currentPage + 1);
}

// A flag that cannot be stored is logged and the painter still goes on to the
// main screen: being shown the introduction once more is better than being
// stuck in it.
void OnboardingViewModel::complete() {
    // A second call, such as Skip followed by the main button, neither writes nor signals again.
    if (_completed) return;
    _completed = true;
    try {
        // A missing store takes the same logged path as a failed write.
        if (!_store) throw PreferenceWriteError("no preferences store");
        _store->setBool(prefs::kHasSeenOnboarding, true);
    } catch (const std::exception& error) {
        appLog(QStringLiteral("OnboardingScreen: could not store \"%1\": %2")
                   .arg(prefs::kHasSeenOnboarding, QString::fromUtf8(error.what())));
    }
    emit nextScreenChosen(screens::kColorPicker);
}

}  // namespace hueloom::app
