/*
 * Declares the binary contract between the plug-in and a host. The exported entry leads to the
 * factory, and the factory creates a clap_plugin_t bound to a clap_host_t. After that, each side
 * looks up the other's optional function tables by string id through get_extension. Every function
 * takes the plug-in or host structure as its first argument, and that is how a call finds its
 * instance. The static_asserts at the end fix the byte size and offsets of each declared layout,
 * so a changed field order or type fails the build instead of breaking the exchange at run time.
 */
#pragma once

// The part of the CLAP plug-in interface (version 1.x) that Tonalith and its test host use,
// declared from the published interface: plain C structures of data and function pointers,
// with the interface's own names so that each one reads like its documentation. Only what is
// used is declared; the event structures stay opaque because Tonalith reads no events.
// Sizes and offsets are pinned for x86_64 Linux at the end of the file.

#include <cstddef>
#include <cstdint>

//==============================================================================
// Versions, identifiers, the entry and the plug-in factory

struct clap_version_t
{
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
};

// By clap_version_is_compatible only the major number counts: {1, 2, 2} passes because 1 >= 1,
// while any {0, x, y} fails.
inline constexpr clap_version_t CLAP_VERSION { 1, 2, 2 };

/** Every 1.x version is compatible with every other. */
constexpr bool clap_version_is_compatible (clap_version_t version) noexcept { return version.major >= 1; }

using clap_id = uint32_t;
// The largest uint32_t marks an id that names nothing, such as a timer the host could not register
// or a port with no in-place partner.
inline constexpr clap_id CLAP_INVALID_ID = UINT32_MAX;
// Fixed length of name arrays such as clap_audio_port_info_t::name, terminator included; these 256
// bytes after a 4-byte id put flags at offset 260 in the asserts below.
inline constexpr std::size_t CLAP_NAME_SIZE = 256;

struct clap_plugin_descriptor_t
{
    // The version comes first so that the other side can check it before it relies on any later
    // field.
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    const char* const* features; // null-terminated
};

// Feature strings that a descriptor's features array may list.
inline constexpr const char* CLAP_PLUGIN_FEATURE_AUDIO_EFFECT = "audio-effect";
inline constexpr const char* CLAP_PLUGIN_FEATURE_ANALYZER = "analyzer";
inline constexpr const char* CLAP_PLUGIN_FEATURE_UTILITY = "utility";

struct clap_host_t
{
    clap_version_t clap_version;
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    // The plug-in treats a null result as the service being absent and casts anything else to the
    // table that the id names.
    const void* (*get_extension) (const clap_host_t* host, const char* extension_id);
    void (*request_restart) (const clap_host_t* host);
    void (*request_process) (const clap_host_t* host);
    void (*request_callback) (const clap_host_t* host);
};

// Declared only, never defined: pointers to them are passed along, but none of their fields is
// read.
struct clap_event_transport_t;
struct clap_input_events_t;
struct clap_output_events_t;

struct clap_audio_buffer_t
{
    // One sample pointer per channel; the plug-in reads and writes only data32.
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    // A 64-bit mask covers at most 64 channels; two constant channels give 3.
    uint64_t constant_mask; // bit i set: every sample of channel i equals its first
};

using clap_process_status = int32_t;

// Values fixed by the binary interface; the plug-in returns ERROR when it refuses a call and
// CONTINUE otherwise.
enum : clap_process_status
{
    CLAP_PROCESS_ERROR = 0,
    CLAP_PROCESS_CONTINUE = 1,
    CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
    CLAP_PROCESS_TAIL = 3,
    CLAP_PROCESS_SLEEP = 4
};

struct clap_process_t
{
    int64_t steady_time;
    // frames_count holds for every buffer in audio_inputs and audio_outputs, which are arrays of
    // audio_inputs_count and audio_outputs_count ports.
    uint32_t frames_count;
    const clap_event_transport_t* transport;
    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const clap_input_events_t* in_events;
    const clap_output_events_t* out_events;
};

// ClapPlugin stores its own address in plugin_data, and that is how its static callbacks reach the
// object again.
struct clap_plugin_t
{
    const clap_plugin_descriptor_t* desc;
    void* plugin_data;
    // The order of the functions is part of the layout; the asserts pin init at 16, process at 72
    // and get_extension at 80.
    bool (*init) (const clap_plugin_t* plugin);
    void (*destroy) (const clap_plugin_t* plugin);
    bool (*activate) (const clap_plugin_t* plugin, double sample_rate, uint32_t min_frames_count, uint32_t max_frames_count);
    void (*deactivate) (const clap_plugin_t* plugin);
    bool (*start_processing) (const clap_plugin_t* plugin);
    void (*stop_processing) (const clap_plugin_t* plugin);
    void (*reset) (const clap_plugin_t* plugin);
    clap_process_status (*process) (const clap_plugin_t* plugin, const clap_process_t* process);
    const void* (*get_extension) (const clap_plugin_t* plugin, const char* id);
    void (*on_main_thread) (const clap_plugin_t* plugin);
};

// Id passed to clap_entry.get_factory to obtain the clap_plugin_factory_t below.
inline constexpr const char* CLAP_PLUGIN_FACTORY_ID = "clap.plugin-factory";

struct clap_plugin_factory_t
{
    uint32_t (*get_plugin_count) (const clap_plugin_factory_t* factory);
    const clap_plugin_descriptor_t* (*get_plugin_descriptor) (const clap_plugin_factory_t* factory, uint32_t index);
    // create_plugin returns a plug-in that still needs its init call before any service of the
    // host may be used.
    const clap_plugin_t* (*create_plugin) (const clap_plugin_factory_t* factory, const clap_host_t* host, const char* plugin_id);
};

// The only exported data; the host reaches everything else through get_factory.
struct clap_plugin_entry_t
{
    clap_version_t clap_version;
    bool (*init) (const char* plugin_path);
    void (*deinit)();
    const void* (*get_factory) (const char* factory_id);
};

/** The one symbol a CLAP plug-in exports. */
extern "C" __attribute__ ((visibility ("default"))) const clap_plugin_entry_t clap_entry;

//==============================================================================
// Audio ports, latency and tail

inline constexpr const char* CLAP_EXT_AUDIO_PORTS = "clap.audio-ports";
// Port type strings; ClapPlugin::getPort gives a null port_type for any other channel count.
inline constexpr const char* CLAP_PORT_MONO = "mono";
inline constexpr const char* CLAP_PORT_STEREO = "stereo";

enum : uint32_t
{
    // Bit flags combined with |; the plug-in sets only IS_MAIN, and only on port 0.
    CLAP_AUDIO_PORT_IS_MAIN = 1u << 0,
    CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1u << 1,
    CLAP_AUDIO_PORT_PREFERS_64BITS = 1u << 2,
    CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1u << 3
};

struct clap_audio_port_info_t
{
    clap_id id;
    char name[CLAP_NAME_SIZE];
    uint32_t flags;
    uint32_t channel_count;
    const char* port_type;
    // in_place_pair names the port of the other direction that may share this port's buffers, or
    // holds CLAP_INVALID_ID.
    clap_id in_place_pair;
};

struct clap_plugin_audio_ports_t
{
    uint32_t (*count) (const clap_plugin_t* plugin, bool is_input);
    bool (*get) (const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_audio_port_info_t* info);
};

inline constexpr const char* CLAP_EXT_LATENCY = "clap.latency";

struct clap_plugin_latency_t
{
    // A count of samples, as ClapPlugin fills it from the processor's latency.
    uint32_t (*get) (const clap_plugin_t* plugin);
};

inline constexpr const char* CLAP_EXT_TAIL = "clap.tail";

struct clap_plugin_tail_t
{
    uint32_t (*get) (const clap_plugin_t* plugin); // frames; UINT32_MAX for an endless tail
};

//==============================================================================
// State

inline constexpr const char* CLAP_EXT_STATE = "clap.state";

/** read gives the number of bytes read, 0 at the end of the stream, a negative value on error. */
struct clap_istream_t
{
    // ctx belongs to the stream's owner; the plug-in only passes the stream pointer back into read
    // or write.
    void* ctx;
    int64_t (*read) (const clap_istream_t* stream, void* buffer, uint64_t size);
};

/** write gives the number of bytes written, a negative value on error. */
struct clap_ostream_t
{
    void* ctx;
    int64_t (*write) (const clap_ostream_t* stream, const void* buffer, uint64_t size);
};

struct clap_plugin_state_t
{
    // Both return false on failure; load is given bytes that an earlier save wrote.
    bool (*save) (const clap_plugin_t* plugin, const clap_ostream_t* stream);
    bool (*load) (const clap_plugin_t* plugin, const clap_istream_t* stream);
};

/** The host's side, under the same id: the plug-in tells it that the state to save changed. */
struct clap_host_state_t
{
    void (*mark_dirty) (const clap_host_t* host);
};

//==============================================================================
// The editor window

inline constexpr const char* CLAP_EXT_GUI = "clap.gui";
// The only window API the plug-in offers; with it, x11 is the valid member of the union in
// clap_window_t.
inline constexpr const char* CLAP_WINDOW_API_X11 = "x11";

using clap_xwnd = unsigned long;

struct clap_window_t
{
    // api selects which union member holds the handle; each member starts at offset 8, as asserted
    // below.
    const char* api;

    union
    {
        void* cocoa;
        clap_xwnd x11;
        void* win32;
        void* ptr;
    };
};

// With preserve_aspect_ratio set, width to height keeps the ratio aspect_ratio_width to
// aspect_ratio_height, for example 4 and 3 for 800 by 600.
struct clap_gui_resize_hints_t
{
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
};

/** Sizes are in the window system's pixels. */
struct clap_plugin_gui_t
{
    bool (*is_api_supported) (const clap_plugin_t* plugin, const char* api, bool is_floating);
    bool (*get_preferred_api) (const clap_plugin_t* plugin, const char** api, bool* is_floating);
    bool (*create) (const clap_plugin_t* plugin, const char* api, bool is_floating);
    void (*destroy) (const clap_plugin_t* plugin);
    // Returning false tells the host that the plug-in takes its scale from elsewhere.
    bool (*set_scale) (const clap_plugin_t* plugin, double scale);
    bool (*get_size) (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (*can_resize) (const clap_plugin_t* plugin);
    bool (*get_resize_hints) (const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
    // adjust_size rewrites width and height in place with a size the plug-in can take.
    bool (*adjust_size) (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (*set_size) (const clap_plugin_t* plugin, uint32_t width, uint32_t height);
    // set_parent embeds the plug-in's window in a host window; set_transient is for a floating
    // window that stays above one.
    bool (*set_parent) (const clap_plugin_t* plugin, const clap_window_t* window);
    bool (*set_transient) (const clap_plugin_t* plugin, const clap_window_t* window);
    void (*suggest_title) (const clap_plugin_t* plugin, const char* title);
    bool (*show) (const clap_plugin_t* plugin);
    bool (*hide) (const clap_plugin_t* plugin);
};

struct clap_host_gui_t
{
    void (*resize_hints_changed) (const clap_host_t* host);
    // True when the host accepts the size the plug-in asks for.
    bool (*request_resize) (const clap_host_t* host, uint32_t width, uint32_t height);
    bool (*request_show) (const clap_host_t* host);
    bool (*request_hide) (const clap_host_t* host);
    void (*closed) (const clap_host_t* host, bool was_destroyed);
};

//==============================================================================
// The host's main loop: timers and file descriptors

inline constexpr const char* CLAP_EXT_TIMER_SUPPORT = "clap.timer-support";

struct clap_plugin_timer_support_t
{
    // Called with an id that the host handed out through register_timer.
    void (*on_timer) (const clap_plugin_t* plugin, clap_id timer_id);
};

struct clap_host_timer_support_t
{
    // register_timer writes the new id through timer_id and returns false when it cannot give one.
    bool (*register_timer) (const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
    bool (*unregister_timer) (const clap_host_t* host, clap_id timer_id);
};

inline constexpr const char* CLAP_EXT_POSIX_FD_SUPPORT = "clap.posix-fd-support";

using clap_posix_fd_flags_t = uint32_t;

// Flags combine with |; on_fd receives the ones that occurred.
enum : clap_posix_fd_flags_t
{
    CLAP_POSIX_FD_READ = 1u << 0,
    CLAP_POSIX_FD_WRITE = 1u << 1,
    CLAP_POSIX_FD_ERROR = 1u << 2
};

struct clap_plugin_posix_fd_support_t
{
    void (*on_fd) (const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags);
};

struct clap_host_posix_fd_support_t
{
    bool (*register_fd) (const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
    // modify_fd changes the flags of a descriptor that is already registered.
    bool (*modify_fd) (const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
    bool (*unregister_fd) (const clap_host_t* host, int fd);
};

//==============================================================================
// The host's thread check and log

inline constexpr const char* CLAP_EXT_THREAD_CHECK = "clap.thread-check";

struct clap_host_thread_check_t
{
    // Each one answers for the thread that calls it.
    bool (*is_main_thread) (const clap_host_t* host);
    bool (*is_audio_thread) (const clap_host_t* host);
};

inline constexpr const char* CLAP_EXT_LOG = "clap.log";

using clap_log_severity = int32_t;

enum : clap_log_severity
{
    // Severity rises up to FATAL; the two misbehaving levels say which side broke the rules, and
    // ClapHostProxy::checkMainThread reports with HOST_MISBEHAVING.
    CLAP_LOG_DEBUG = 0,
    CLAP_LOG_INFO = 1,
    CLAP_LOG_WARNING = 2,
    CLAP_LOG_ERROR = 3,
    CLAP_LOG_FATAL = 4,
    CLAP_LOG_HOST_MISBEHAVING = 5,
    CLAP_LOG_PLUGIN_MISBEHAVING = 6
};

struct clap_host_log_t
{
    void (*log) (const clap_host_t* host, clap_log_severity severity, const char* message);
};

//==============================================================================
// The binary layout both sides rely on (x86_64 Linux).

static_assert (sizeof (void*) == 8 && sizeof (bool) == 1, "the layouts below are those of x86_64");

// Three uint32_t with no padding make 12 bytes.
static_assert (sizeof (clap_version_t) == 12);
// The 12-byte version is padded to 16 so that the first function pointer is 8-aligned; three
// pointers after it end at 40.
static_assert (sizeof (clap_plugin_entry_t) == 40);
static_assert (offsetof (clap_plugin_entry_t, init) == 16);
static_assert (offsetof (clap_plugin_entry_t, get_factory) == 32);
static_assert (sizeof (clap_plugin_factory_t) == 24);
// A 16-byte version slot plus nine 8-byte pointers gives 88, with features last at 80.
static_assert (sizeof (clap_plugin_descriptor_t) == 88);
static_assert (offsetof (clap_plugin_descriptor_t, id) == 16);
static_assert (offsetof (clap_plugin_descriptor_t, features) == 80);
// After the version, five data pointers (host_data through version) take offsets 16 to 48, which
// puts get_extension at 56 and three more pointers end at 88.
static_assert (sizeof (clap_host_t) == 88);
static_assert (offsetof (clap_host_t, get_extension) == 56);
// Twelve 8-byte members: desc at 0, plugin_data at 8, then ten functions from init at 16 to
// on_main_thread at 88.
static_assert (sizeof (clap_plugin_t) == 96);
static_assert (offsetof (clap_plugin_t, init) == 16);
static_assert (offsetof (clap_plugin_t, process) == 72);
static_assert (offsetof (clap_plugin_t, get_extension) == 80);
// frames_count at 8 is followed by 4 bytes of padding so that transport sits at 16; the two
// uint32_t counts share the 8 bytes at 40, and out_events ends the struct at 64.
static_assert (sizeof (clap_process_t) == 64);
static_assert (offsetof (clap_process_t, frames_count) == 8);
static_assert (offsetof (clap_process_t, audio_inputs) == 24);
static_assert (offsetof (clap_process_t, audio_inputs_count) == 40);
static_assert (offsetof (clap_process_t, in_events) == 48);
// Two pointers, two uint32_t at 16 and 20, then the 8-byte mask at 24 make 32.
static_assert (sizeof (clap_audio_buffer_t) == 32);
static_assert (offsetof (clap_audio_buffer_t, channel_count) == 16);
static_assert (offsetof (clap_audio_buffer_t, constant_mask) == 24);

// The id at 0 and the name from 4 to 260 put flags at 260 and channel_count at 264; padding aligns
// port_type to 272, and in_place_pair at 280 is padded out to 288.
static_assert (sizeof (clap_audio_port_info_t) == 288);
static_assert (offsetof (clap_audio_port_info_t, name) == 4);
static_assert (offsetof (clap_audio_port_info_t, flags) == 260);
static_assert (offsetof (clap_audio_port_info_t, channel_count) == 264);
static_assert (offsetof (clap_audio_port_info_t, port_type) == 272);
static_assert (offsetof (clap_audio_port_info_t, in_place_pair) == 280);
static_assert (sizeof (clap_plugin_audio_ports_t) == 16);
static_assert (sizeof (clap_plugin_latency_t) == 8);
static_assert (sizeof (clap_plugin_tail_t) == 8);

static_assert (sizeof (clap_istream_t) == 16);
static_assert (sizeof (clap_ostream_t) == 16);
static_assert (sizeof (clap_plugin_state_t) == 16);
static_assert (sizeof (clap_host_state_t) == 8);

// The 8-byte api pointer, then the 8-byte union.
static_assert (sizeof (clap_window_t) == 16);
static_assert (offsetof (clap_window_t, x11) == 8);
// Three bools at 0 to 2 and one byte of padding put the two uint32_t at 4 and 8.
static_assert (sizeof (clap_gui_resize_hints_t) == 12);
static_assert (offsetof (clap_gui_resize_hints_t, aspect_ratio_width) == 4);
// Fifteen function pointers; set_parent is the eleventh (80), show the fourteenth (104) and hide
// the fifteenth (112).
static_assert (sizeof (clap_plugin_gui_t) == 120);
static_assert (offsetof (clap_plugin_gui_t, set_parent) == 80);
static_assert (offsetof (clap_plugin_gui_t, show) == 104);
static_assert (offsetof (clap_plugin_gui_t, hide) == 112);
// Five function pointers.
static_assert (sizeof (clap_host_gui_t) == 40);

// Tables of one, two and three function pointers take 8, 16 and 24 bytes.
static_assert (sizeof (clap_plugin_timer_support_t) == 8);
static_assert (sizeof (clap_host_timer_support_t) == 16);
static_assert (sizeof (clap_plugin_posix_fd_support_t) == 8);
static_assert (sizeof (clap_host_posix_fd_support_t) == 24);
static_assert (sizeof (clap_host_thread_check_t) == 16);
static_assert (sizeof (clap_host_log_t) == 8);
