"""Reading Qt Linguist .ts files."""


def element_text(e):
    """The text of a .ts element; lupdate writes control characters as <byte value="xd"/>."""
    if e is None:
        return ""
    parts = [e.text or ""]
    for child in e:
        if child.tag == "byte":
            v = child.get("value", "")
            parts.append(chr(int(v[1:], 16) if v.startswith("x") else int(v)))
        parts.append(child.tail or "")
    return "".join(parts)
