# A screen reader's side of the panel window, through AT-SPI as Debian's python3-pyatspi reads
# it: finds the running panel program's image (the accessible with the panel's buttons as its
# children) and prints what one command asks, one fact a line, for accessibility_test.sh to
# check. Run by the system's Python, which has pyatspi:
#   /usr/bin/python3 accessibility_probe.py COMMAND [ARGUMENT ...]
# Commands:
#   tree            "window NAME|ROLE", "image NAME|ROLE|CHILDREN", then per child
#                   "child INDEX|ROLE|NAME|STATE,STATE,..."
#   states INDEX    the child's states, sorted, separated by commas
#   extents INDEX   the child's rectangle on the screen: "X Y WIDTH HEIGHT"
#   at X Y          the index of the child at screen point (X, Y), -1 for none
#   press INDEX     runs the child's one action and prints its name ("action Press"), then the
#                   events that follow within two seconds: "checked INDEX 0|1" and
#                   "focused INDEX 0|1" (a state change of a child of the image), in order
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM = "panelview"


def find(node, wanted, depth=0):
  """The first accessible at or below `node` for which `wanted` holds, searched depth first."""
  if wanted(node):
    return node
  if depth >= 8:
    return None
  for index in range(node.childCount):
    child = node.getChildAtIndex(index)
    found = child and find(child, wanted, depth + 1)
    if found:
      return found
  return None


def panel_image():
  """The program's window and its image with children, waiting up to ten seconds for them."""
  deadline = time.monotonic() + 10
  while True:
    for app in pyatspi.Registry.getDesktop(0):
      if app is None or app.name != PROGRAM:
        continue
      image = find(app, lambda node: node.getRole() == pyatspi.ROLE_IMAGE and node.childCount > 0)
      if image:
        return app.getChildAtIndex(0), image
    if time.monotonic() > deadline:
      sys.exit("no image with children in an application named " + PROGRAM)
    time.sleep(0.2)


def states(node):
  return ",".join(sorted(pyatspi.stateToString(state) for state in node.getState().getStates()))


def index_in(image, node):
  """The index of `node` among the image's children, None when it is not one of them."""
  try:
    parent = node.parent
    if parent is None or parent.getRole() != pyatspi.ROLE_IMAGE or parent.childCount != image.childCount:
      return None
    return node.getIndexInParent()
  except Exception:
    return None


def press(image, index):
  seen = []

  def on_event(event):
    found = index_in(image, event.source)
    if found is not None:
      seen.append("%s %d %d" % (event.type.minor, found, event.detail1))

  pyatspi.Registry.registerEventListener(on_event, "object:state-changed:checked", "object:state-changed:focused")
  child = image.getChildAtIndex(index)
  action = child.queryAction()

  def act():
    print("action " + action.getName(0))
    action.doAction(0)
    GLib.timeout_add(2000, stop)
    return False

  def stop():
    pyatspi.Registry.stop()
    return False

  # The program learns of a new listener from the registry a moment after it registers, and
  # until then tells nothing.
  GLib.timeout_add(1500, act)
  pyatspi.Registry.start()
  for line in seen:
    print(line)


def main(arguments):
  window, image = panel_image()
  command = arguments[0]
  if command == "tree":
    print("window %s|%s" % (window.name, window.getRoleName()))
    print("image %s|%s|%d" % (image.name, image.getRoleName(), image.childCount))
    for index in range(image.childCount):
      child = image.getChildAtIndex(index)
      print("child %d|%s|%s|%s" % (index, child.getRoleName(), child.name, states(child)))
  elif command == "states":
    print(states(image.getChildAtIndex(int(arguments[1]))))
  elif command == "extents":
    box = image.getChildAtIndex(int(arguments[1])).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print("%d %d %d %d" % (box.x, box.y, box.width, box.height))
  elif command == "at":
    hit = image.queryComponent().getAccessibleAtPoint(int(arguments[1]), int(arguments[2]), pyatspi.DESKTOP_COORDS)
    found = index_in(image, hit) if hit else None
    print(-1 if found is None else found)
  elif command == "press":
    press(image, int(arguments[1]))
  else:
    sys.exit("unknown command " + command)


if __name__ == "__main__":
  main(sys.argv[1:])
