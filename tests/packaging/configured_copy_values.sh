# Sourced by configured_copy.sh and the tests of the copy: what the copy is configured with,
# all of it unlike the project's own values.
copy_version=7.3.1
copy_date_epoch=1700000000  # Tue, 14 Nov 2023 22:13:20 +0000
copy_date=2023-11-14
copy_date_rfc2822="Tue, 14 Nov 2023 22:13:20 +0000"
# The copy's entry at the top of NEWS, dated unlike the sources (the release's date and notes
# come from NEWS alone) and not before the project's own newest entry, as releases follow.
copy_release_date=2026-12-26
copy_release_rfc2822="Sat, 26 Dec 2026 12:00:00 +0000"
copy_release_note="The copy's own release, with <markup> & a semicolon; in its note."
copy_maintainer="Ada Packager <ada@example.org>"
copy_homepage="https://example.org/panelview"
# An address with a query, whose "&" the metadata must write as "&amp;".
copy_screenshot="https://example.org/shots/panel.png?size=large&theme=dark"
# A source tree without its history has this date.
fallback_date=2026-12-23
