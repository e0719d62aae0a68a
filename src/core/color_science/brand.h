#pragma once
// Paint brands: where a brand's pigment data lives and the lightness range its
// paints reach (the bounds of the image view's paint-range compression).
#include <string>
#include <string_view>
#include <vector>

namespace hueloom::color_science {

struct Brand {
    std::string id;
    std::string displayName;
    std::string medium;
    std::string pigmentDataPath;
    double minL = 0;  // darkest L* the brand's paints reach
    double maxL = 0;  // lightest L* the brand's paints reach

    bool operator==(const Brand&) const = default;
};

// The process-wide list of brands, created on first use. There is one brand,
// and every id resolves to it.
class BrandRegistry {
public:
    static const BrandRegistry& instance();

    const std::vector<Brand>& brands() const { return brands_; }
    const Brand& defaultBrand() const { return brands_.front(); }
    // The brand with this id; any other id gives the default brand.
    const Brand& brand(std::string_view id) const;

private:
    BrandRegistry();
    std::vector<Brand> brands_;
};

}  // namespace hueloom::color_science
