// The filter surfaces' controls, top to bottom: Posterize, Blur, Grayscale,
// Notan, Quantization, Cutout, Geometric Cutout, Palette Reach, Palette
// Preview and Paint Range, each slider (or the palette's share within reach)
// right under its switch and only while that switch is on. One filter is on
// at a time; Posterize and Paint Range go with any of them.
import QtQuick
import Hueloom

Column {
    id: controls

    required property FilterSession filters
    required property ScreenSettings settings

    readonly property string activeFilter: filters.filterType

    spacing: 0

    FilterSwitchRow {
        objectName: "filterSwitch_posterize"
        width: controls.width
        title: qsTr("Posterize")
        subtitle: qsTr("Simplify tonal range")
        iconName: "gradient"
        checked: controls.settings.posterizationEnabled
        onToggled: on => controls.filters.setPosterizationEnabled(on)
    }
    FilterSlider {
        objectName: "filterSlider_posterizationLevel"
        width: controls.width
        visible: controls.settings.posterizationEnabled
        label: qsTr("Level")
        from: 2
        to: 16
        stepSize: 1
        value: controls.filters.posterizationLevelShown
        onMoved: value => controls.filters.slidePosterizationLevel(value)
    }

    FilterSwitchRow {
        objectName: "filterSwitch_blur"
        width: controls.width
        title: qsTr("Blur")
        subtitle: qsTr("Squint effect for seeing masses")
        iconName: "blur"
        checked: controls.activeFilter === "blur"
        onToggled: on => controls.filters.setFilterEnabled("blur", on)
    }
    FilterSlider {
        objectName: "filterSlider_blurSigma"
        width: controls.width
        visible: controls.activeFilter === "blur"
        label: qsTr("Sigma")
        from: 1
        to: 20
        stepSize: 0.5
        decimals: 1
        value: controls.filters.blurSigma
        onMoved: value => controls.filters.setParameter("blurSigma", value)
    }

    FilterSwitchRow {
        objectName: "filterSwitch_grayscale"
        width: controls.width
        title: qsTr("Grayscale")
        subtitle: qsTr("Value study without color")
        iconName: "tonality"
        checked: controls.activeFilter === "grayscale"
        onToggled: on => controls.filters.setFilterEnabled("grayscale", on)
    }

    FilterSwitchRow {
        objectName: "filterSwitch_notan"
        width: controls.width
        title: qsTr("Notan")
        subtitle: qsTr("Light/dark value grouping")
        iconName: "contrast"
        checked: controls.activeFilter === "notan"
        onToggled: on => controls.filters.setFilterEnabled("notan", on)
    }
    FilterSlider {
        objectName: "filterSlider_notanThreshold"
        width: controls.width
        visible: controls.activeFilter === "notan"
        label: qsTr("Threshold")
        from: 0
        to: 100
        stepSize: 1
        value: controls.filters.notanThreshold
        onMoved: value => controls.filters.setParameter("notanThreshold", value)
    }

    FilterSwitchRow {
        objectName: "filterSwitch_quantization"
        width: controls.width
        title: qsTr("Quantization")
        subtitle: qsTr("Reduce to dominant colors")
        iconName: "mosaic"
        checked: controls.activeFilter === "quantization"
        onToggled: on => controls.filters.setFilterEnabled("quantization", on)
    }
    FilterSlider {
        objectName: "filterSlider_quantizationColors"
        width: controls.width
        visible: controls.activeFilter === "quantization"
        label: qsTr("Colors")
        from: 2
        to: 8
        value: controls.filters.quantizationColors
        onMoved: value => controls.filters.setParameter("quantizationColors", value)
    }

    FilterSwitchRow {
        objectName: "filterSwitch_cutout"
        width: controls.width
        title: qsTr("Cutout")
        subtitle: qsTr("Paper cutout simplification")
        iconName: "scissors"
        checked: controls.activeFilter === "cutout"
        onToggled: on => controls.filters.setFilterEnabled("cutout", on)
    }
    FilterSlider {
        objectName: "filterSlider_cutoutColors"
        width: controls.width
        visible: controls.activeFilter === "cutout"
        label: qsTr("Colors")
        from: 2
        to: 14
        value: controls.filters.cutoutColors
        onMoved: value => controls.filters.setParameter("cutoutColors", value)
    }
    FilterSlider {
        objectName: "filterSlider_cutoutEdgeSimplicity"
        width: controls.width
        visible: controls.activeFilter === "cutout"
        label: qsTr("Edge Simplicity")
        from: 1
        to: 10
        value: controls.filters.cutoutEdgeSimplicity
        onMoved: value => controls.filters.setParameter("cutoutEdgeSimplicity", value)
    }

    FilterSwitchRow {
        objectName: "filterSwitch_geometricCutout"
        width: controls.width
        title: qsTr("Geometric Cutout")
        subtitle: qsTr("Polygon paper-cut effect")
        iconName: "dashboard"
        checked: controls.activeFilter === "geometricCutout"
        onToggled: on => controls.filters.setFilterEnabled("geometricCutout", on)
    }
    FilterSlider {
        objectName: "filterSlider_geometricColors"
        width: controls.width
        visible: controls.activeFilter === "geometricCutout"
        label: qsTr("Colors")
        from: 2
        to: 8
        value: controls.filters.geometricColors
        onMoved: value => controls.filters.setParameter("geometricColors", value)
    }
    FilterSlider {
        objectName: "filterSlider_geometricEdgeSimplicity"
        width: controls.width
        visible: controls.activeFilter === "geometricCutout"
        label: qsTr("Edge Simplicity")
        from: 1
        to: 10
        value: controls.filters.geometricEdgeSimplicity
        onMoved: value => controls.filters.setParameter("geometricEdgeSimplicity", value)
    }

    FilterSwitchRow {
        objectName: "filterSwitch_paletteReach"
        width: controls.width
        title: qsTr("Palette Reach")
        subtitle: qsTr("Shade what this palette cannot mix")
        iconName: "palette_reach"
        checked: controls.activeFilter === "paletteReach"
        onToggled: on => controls.filters.setFilterEnabled("paletteReach", on)
    }
    ReachShareLine {
        objectName: "reachShare_paletteReach"
        width: controls.width
        visible: controls.activeFilter === "paletteReach" && controls.filters.reachPercent >= 0
        percent: controls.filters.reachPercent
    }

    FilterSwitchRow {
        objectName: "filterSwitch_palettePreview"
        width: controls.width
        title: qsTr("Palette Preview")
        subtitle: qsTr("See the photo in your palette's colours")
        iconName: "palette_preview"
        checked: controls.activeFilter === "palettePreview"
        onToggled: on => controls.filters.setFilterEnabled("palettePreview", on)
    }
    ReachShareLine {
        objectName: "reachShare_palettePreview"
        width: controls.width
        visible: controls.activeFilter === "palettePreview" && controls.filters.reachPercent >= 0
        percent: controls.filters.reachPercent
    }

    FilterSwitchRow {
        objectName: "filterSwitch_paintRange"
        width: controls.width
        title: qsTr("Paint Range")
        subtitle: qsTr("Compress to paintable values")
        iconName: "photo_filter"
        checked: controls.settings.paintRangeEnabled
        onToggled: on => controls.filters.setPaintRangeEnabled(on)
    }
}
