# The Debian package of the studio and its analysis tool, built by CPack from the install rules
# (scripts/package). Debian's own triggers refresh the desktop, icon and MIME databases when the
# package comes and goes, so it carries no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_CONTACT "${ORVANE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "local-first studio for video podcasters
Orvane turns one long multi-camera podcast recording into short vertical
clips and editor timelines. Its analysis tool transcribes the conversation,
finds who speaks when and maps each speaker to a camera, cleans the voice
track and ranks highlight clips, all on the local machine.
.
The studio exports the selected highlight as a 1080x1920 HEVC video and the
whole episode as an FCPXML or XMEML timeline with the camera cuts and a
marker per highlight.
.
License: GPL-3.0-or-later")

# Libraries the binaries link come from dpkg-shlibdeps; these are used at run time without being
# linked: the speech model, the studio's fonts, and the GStreamer plugins the player decodes with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "pocketsphinx-en-us, fonts-inter, fonts-jetbrains-mono, fonts-dejavu-core, \
gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-libav")
# A Wayland session runs the window natively with it, through XWayland without.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

include(CPack)
