#include "screens/onboarding_view_model.h"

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

constexpr std::array<PageData, 4> kPages{{
    {"palette", "Mix any color from\nyour oil palette.",
     "Load a photo, tap a color, and get a real\npaint mixing recipe instantly."},
    {"science", "Recipes from paints\nyou actually own.",
     "Build custom palettes from 130+ paints.\nFocus modes for portraits and landscapes."},
    {"chat", "Your painting\nassistant.", "AI recipes, palette advisor, and mentor chat."},
    {"photo_filter", "See your reference\ndifferently.",
     "Posterize, grayscale, and blur filters\nfor value studies and shape simplification."},
}};

constexpr int kLastPage = static_cast<int>(kPages.size()) - 1;

}  // namespace

OnboardingViewModel::OnboardingViewModel(QObject* parent) : QObject(parent) {}

void OnboardingViewModel::setServices(AppServices* services) {
    if (services_ == services) return;
    services_ = services;
    store_ = services_ ? services_->preferences() : nullptr;
    emit servicesChanged();
}

QVariantList OnboardingViewModel::pages() const {
    QVariantList result;
    for (const PageData& page : kPages) {
        result.append(QVariantMap{{QStringLiteral("icon"), QString::fromUtf8(page.icon)},
                                  {QStringLiteral("title"), QString::fromUtf8(page.title)},
                                  {QStringLiteral("body"), QString::fromUtf8(page.body)}});
    }
    return result;
}

int OnboardingViewModel::pageCount() const { return static_cast<int>(kPages.size()); }

void OnboardingViewModel::setCurrentPage(int page) {
    if (page < 0 || page > kLastPage || page == currentPage_) return;
    currentPage_ = page;
    emit currentPageChanged();
}

QString OnboardingViewModel::mainButtonLabel() const {
    return currentPage_ >= kLastPage ? QStringLiteral("Get Started") : QStringLiteral("Next");
}

void OnboardingViewModel::next() {
    if (currentPage_ >= kLastPage) {
        complete();
        return;
    }
    emit pageTurnRequested(currentPage_ + 1);
}

// A flag that cannot be stored is logged and the painter still goes on to the
// main screen: being shown the introduction once more is better than being
// stuck in it.
void OnboardingViewModel::complete() {
    if (completed_) return;
    completed_ = true;
    try {
        if (!store_) throw PreferenceWriteError("no preferences store");
        store_->setBool(prefs::kHasSeenOnboarding, true);
    } catch (const std::exception& error) {
        appLog(QStringLiteral("OnboardingScreen: could not store \"%1\": %2")
                   .arg(prefs::kHasSeenOnboarding, QString::fromUtf8(error.what())));
    }
    emit nextScreenChosen(screens::kColorPicker);
}

}  // namespace hueloom::app
