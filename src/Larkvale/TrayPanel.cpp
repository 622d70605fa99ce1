#include "Larkvale/TrayPanel.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace larkvale::TrayPanel {

namespace {

template <class T> struct Freed {
    void operator()(T* pointer) const { std::free(pointer); }
};
template <class T> using Reply = std::unique_ptr<T, Freed<T>>;

xcb_atom_t atom(xcb_connection_t* connection, const std::string& name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<std::uint32_t> cardinals(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t property) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 12),
        nullptr));
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

int maskShift(std::uint32_t mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

const xcb_visualtype_t* rootVisual(const xcb_screen_t& screen) {
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen.root_visual) {
                return visuals.data;
            }
        }
    }
    return nullptr;
}

// The screen's pixels along the edge of a window's rectangle: around our icon, what the
// panel shows behind it.
std::vector<QColor> edgeSamples(xcb_connection_t* connection, const xcb_screen_t& screen,
                                xcb_window_t tray) {
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, tray), nullptr));
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, tray), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !geometry ||
        geometry->width < 2 || geometry->height < 2) {
        return {};
    }
    const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, tray, screen.root, 0, 0), nullptr));
    const xcb_visualtype_t* visual = rootVisual(screen);
    if (!origin || visual == nullptr || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR) {
        return {};
    }
    // Clipped to the screen: a request outside it is an error.
    const int left = std::max<int>(0, origin->dst_x);
    const int top = std::max<int>(0, origin->dst_y);
    const int right = std::min<int>(screen.width_in_pixels, origin->dst_x + geometry->width);
    const int bottom = std::min<int>(screen.height_in_pixels, origin->dst_y + geometry->height);
    if (right - left < 2 || bottom - top < 2) {
        return {};
    }
    const auto width = static_cast<std::uint16_t>(right - left);
    const auto height = static_cast<std::uint16_t>(bottom - top);
    const Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen.root,
                                          static_cast<std::int16_t>(left),
                                          static_cast<std::int16_t>(top), width, height, ~0u),
                            nullptr));
    // Only the common 24- and 32-bit depths, four bytes a pixel.
    if (!image || (image->depth != 24 && image->depth != 32) ||
        static_cast<std::size_t>(xcb_get_image_data_length(image.get())) <
            std::size_t{width} * height * 4) {
        return {};
    }
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    auto channel = [](std::uint32_t pixel, std::uint32_t mask) {
        const auto value = (pixel & mask) >> maskShift(mask);
        const auto full = mask >> maskShift(mask);
        return full == 0 ? 0 : static_cast<int>(value * 255 / full);
    };
    auto at = [&](int x, int y) {
        const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
        return QColor(channel(pixel, visual->red_mask), channel(pixel, visual->green_mask),
                      channel(pixel, visual->blue_mask));
    };
    std::vector<QColor> samples;
    for (int x = 0; x < width; ++x) {
        samples.push_back(at(x, 0));
        samples.push_back(at(x, height - 1));
    }
    for (int y = 1; y + 1 < height; ++y) {
        samples.push_back(at(0, y));
        samples.push_back(at(width - 1, y));
    }
    return samples;
}

} // namespace

std::optional<Appearance> fromTrayColors(const std::vector<std::uint32_t>& colors) {
    if (colors.size() < 3) {
        return std::nullopt;
    }
    const QColor ink =
        QColor::fromRgba64(static_cast<quint16>(colors[0]), static_cast<quint16>(colors[1]),
                           static_cast<quint16>(colors[2]));
    return ink.lightnessF() >= 0.5 ? Appearance::dark : Appearance::light;
}

std::optional<Appearance> fromSamples(std::vector<QColor> samples) {
    if (samples.empty()) {
        return std::nullopt;
    }
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end(), [](const QColor& a, const QColor& b) {
        return a.lightnessF() < b.lightnessF();
    });
    return middle->lightnessF() < 0.5 ? Appearance::dark : Appearance::light;
}

std::optional<Appearance> current(WId icon) {
    // Qt gives its icon to a StatusNotifier host whenever one runs; such a host draws the
    // icon on a panel it does not describe.
    const auto* bus = QDBusConnection::sessionBus().interface();
    if (bus != nullptr &&
        bus->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")).value()) {
        return std::nullopt;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return std::nullopt;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) {
        return std::nullopt;
    }
    const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom(connection, "_NET_SYSTEM_TRAY_S0")),
        nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    if (const auto asked = fromTrayColors(
            cardinals(connection, owner->owner, atom(connection, "_NET_SYSTEM_TRAY_COLORS")))) {
        return asked;
    }
    // The icon's own window: its corners, where the logo leaves it clear, show the panel.
    if (icon != 0) {
        if (const auto seen =
                fromSamples(edgeSamples(connection, *screen, static_cast<xcb_window_t>(icon)))) {
            return seen;
        }
    }
    return fromSamples(edgeSamples(connection, *screen, owner->owner));
}

} // namespace larkvale::TrayPanel
