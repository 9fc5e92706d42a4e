/*
 * KestovanSocket: the client side of the Kestovan controller's connection.
 *
 * Twenty plain C exports and four callback types. The library owns one background thread (the
 * "library thread") that connects to the controller on 127.0.0.1, keeps the connection up and runs
 * every callback. Texts passed in are zero-terminated 8-bit strings that need to stay valid only
 * during the call: the library copies what it keeps. No export throws, blocks for long or fails
 * loudly; none needs its result checked. See PROTOCOL.md beside this header for the full contract.
 *
 * Shut-down: disconnect() says goodbye to the controller, stops and joins the library thread and
 * returns only when no callback can run any more; releasing the library after it (or before any
 * connect()) unloads it at once. Only disconnect() stops the thread while the library is loaded.
 *
 * Releasing the library without disconnect() (FreeLibrary, dlclose), with the library thread still
 * connected or retrying, is safe too, except from inside one of its callbacks:
 *  - Linux: unloading runs the library's static destructor, which stops and joins the library
 *    thread as disconnect() does (goodbye included, no disconnection callback, a running callback
 *    waited for); then the library is unmapped and nothing of it runs any more.
 *  - Windows: the library thread holds a reference to the library from its start to its last
 *    step, so the library stays loaded and its thread goes on as before (retrying, connecting,
 *    running the callbacks that are set) until disconnect() or the process exits. Loading the
 *    library again yields the same one, still connecting; its disconnect() ends the thread, and
 *    the release after that unloads it. Callbacks that cannot stay callable must be cleared
 *    (add...CallBack(NULL), emptyLists()) before such a release.
 *
 * On Linux, load this library by path with local symbol scope (dlopen with RTLD_LOCAL) and never
 * link it into a program: its export `connect` has the name of the C library's socket function.
 * For the same reason a source file that includes this header must not include <sys/socket.h> or
 * <winsock2.h>.
 */
#ifndef KESTOVAN_SOCKET_H
#define KESTOVAN_SOCKET_H

#include <stdint.h>

#if defined(_WIN32)
#if defined(KESTOVAN_SOCKET_BUILD)
#define KESTOVAN_SOCKET_API __declspec(dllexport)
#else
#define KESTOVAN_SOCKET_API __declspec(dllimport)
#endif
#else
#define KESTOVAN_SOCKET_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C"
{
#endif

	/*
	 * Connection callback: runs on the library thread each time the controller accepts the
	 * connection (after hello), before any update of that connection is delivered.
	 * Disconnection callback: runs on the library thread once for each accepted connection that is
	 * lost (the controller quit or died, an error, a protocol violation); not when disconnect() ends it.
	 * Both may call any export except that disconnect() from a callback cannot wait for itself.
	 * disconnect() waits for a running callback to return.
	 */
	typedef void (*KestovanConnectionCallback)(void);
	typedef void (*KestovanDisconnectionCallback)(void);

	/*
	 * Camera update: runs on the library thread for each camera update of the controller under an id
	 * whose camera subscription is kept, in the order the updates arrive. `id` is valid only during
	 * the call. The numbers are x, y, z, three angles in degrees, the field of view in degrees and
	 * six numbers of the controller's (see PROTOCOL.md). disconnect() waits for a running callback.
	 */
	typedef void (*KestovanCameraCallback)(const char* id, float v1, float v2, float v3, float v4, float v5, float v6,
										   float v7, float v8, float v9, float v10, float v11, float v12, float v13);

	/*
	 * Model update: runs on the library thread for each model update under an id whose model
	 * subscription is kept, in arrival order. `visible` is 0 (hidden) or non-zero (shown); the numbers
	 * are x, y, z, three angles in degrees and six numbers of the controller's. `id` is valid only
	 * during the call. disconnect() waits for a running callback.
	 */
	typedef void (*KestovanModelCallback)(const char* id, int32_t visible, float v1, float v2, float v3, float v4,
										  float v5, float v6, float v7, float v8, float v9, float v10, float v11,
										  float v12);

	/* The library's version text, e.g. "1.0.0"; static, valid while the library is loaded. */
	KESTOVAN_SOCKET_API const char* getVersion(void);

	/*
	 * Starts connecting on the library thread and returns at once. `section` (when neither null nor
	 * empty) becomes the update section; `project` is the project name sent in hello. The port is
	 * read from KESTOVAN_PORT now. Ignored while a connection is already running.
	 */
	KESTOVAN_SOCKET_API void connect(const char* section, const char* project);

	/*
	 * Says goodbye, stops and joins the library thread; afterwards no callback runs and the library
	 * may be released. Harmless twice. From a callback it cannot wait: the thread ends after it.
	 */
	KESTOVAN_SOCKET_API void disconnect(void);

	/* Sets the update section sent in the next hello. */
	KESTOVAN_SOCKET_API void setUpdateSection(const char* section);

	/* Prepares the platform's sockets (done on demand anyway). Returns 1 when they are usable, else 0. */
	KESTOVAN_SOCKET_API int32_t initSystem(void);

	/*
	 * Starts the controller KestovanEditor found at the top of this library's installation, with
	 * `argument` (when not empty) and "--port N" as its arguments, unless a controller already
	 * answers on the port. Returns at once; never through a shell.
	 */
	KESTOVAN_SOCKET_API void startKestovan(const char* argument);

	/* Non-zero turns on the library's debug lines on standard error; 0 turns them off. */
	KESTOVAN_SOCKET_API void showDebug(int32_t enabled);

	/* Forgets every kept subscription; when connected, the controller is told to drop them too. */
	KESTOVAN_SOCKET_API void emptyLists(void);

	/* 1 while the controller has accepted the current connection, else 0. */
	KESTOVAN_SOCKET_API int32_t isConnectedToKestovan(void);

	/* Sets (replaces) the disconnection callback; null clears it. */
	KESTOVAN_SOCKET_API void addDisconnectionCallBack(KestovanDisconnectionCallback callback);

	/* Sets (replaces) the connection callback; null clears it. */
	KESTOVAN_SOCKET_API void addConnectionCallBack(KestovanConnectionCallback callback);

	/* Full path (UTF-8) of the controller program that startKestovan() starts; static storage. */
	KESTOVAN_SOCKET_API const char* getExePath(void);

	/* Full path (UTF-8) of this library file; static storage. */
	KESTOVAN_SOCKET_API const char* getDllPath(void);

	/* Channels are not offered by this controller: logs the name and returns 0. */
	KESTOVAN_SOCKET_API int32_t subscribeChannel(const char* channel);

	/* Keeps a camera subscription (replacing one under the same id) and sends it when connected. */
	KESTOVAN_SOCKET_API void subscribeCameraWithID(const char* id, const char* label, KestovanCameraCallback callback);

	/* Drops the camera subscription under `id`; when connected, the controller is told. */
	KESTOVAN_SOCKET_API void unSubscribeCamera(const char* id);

	/* Keeps a bounding-box subscription: PO, VX, VY, VZ (x, y, z each), engine units. */
	KESTOVAN_SOCKET_API void subscribeBoundingBox(const char* id, const char* label, float pox, float poy, float poz,
												  float vxx, float vxy, float vxz, float vyx, float vyy, float vyz,
												  float vzx, float vzy, float vzz);

	/* Drops the bounding-box subscription under `id`; when connected, the controller is told. */
	KESTOVAN_SOCKET_API void unSubscribeBoundingBox(const char* id);

	/* Keeps a model subscription with its box (as subscribeBoundingBox) and its update callback. */
	KESTOVAN_SOCKET_API void subscribeModelWithID(const char* id, const char* label, float pox, float poy, float poz,
												  float vxx, float vxy, float vxz, float vyx, float vyy, float vyz,
												  float vzx, float vzy, float vzz, KestovanModelCallback callback);

	/* Drops the model subscription under `id`; when connected, the controller is told. */
	KESTOVAN_SOCKET_API void unSubscribeModel(const char* id);

#ifdef __cplusplus
}
#endif

#endif
