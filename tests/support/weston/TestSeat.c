/* A weston module that gives a headless compositor a seat with a keyboard.
 * The headless backend has no input devices, so no seat, so no window ever
 * gets the keyboard focus or the activated state that a desktop gives the
 * window in front; with this seat the shell activates each window it maps. */

#include <libweston/libweston.h>
#include <weston.h>

#include <stdlib.h>

/* Exported by libweston, declared only in its backend header. */
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *compositor, const char *name);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);

WL_EXPORT int
wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[])
{
	(void)argc;
	(void)argv;
	struct weston_seat *seat = calloc(1, sizeof *seat);
	if (!seat)
		return -1;
	weston_seat_init(seat, compositor, "zelmor-test");
	return weston_seat_init_keyboard(seat, NULL);
}
