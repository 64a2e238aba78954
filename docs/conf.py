# Sphinx configuration of the HTML documentation (scripts/html-docs builds it
# from a staging copy of docs/ with the generated C reference beside it).
import re
from pathlib import Path

project = "sgp4ecef"
_top = Path(__file__).resolve().parent
for _candidate in (_top.parent / "CMakeLists.txt", _top / "CMakeLists.txt"):
    if _candidate.is_file():
        release = re.search(r"project\(sgp4ecef VERSION ([0-9.]+)", _candidate.read_text()).group(1)
        break
version = release

extensions = ["myst_parser", "sphinx.ext.autodoc"]
source_suffix = {".md": "markdown"}
exclude_patterns = ["tools"]
myst_heading_anchors = 4
html_theme = "alabaster"
html_static_path = []
autodoc_member_order = "bysource"
