"""Reads each mail message named on the command line with Python's email package (the default
policy, as mail programs written in Python read mail) and prints, a line a message, JSON of
what it found: the content type, the decoded header fields in order, the addresses of the
address fields, the leaf parts (type, file name, content as Base64) and every defect."""
import base64
import email
import email.policy
import json
import sys


def read(path):
    with open(path, "rb") as f:
        message = email.message_from_bytes(f.read(), policy=email.policy.default)
    defects = []
    parts = []
    for part in message.walk():
        defects.extend(type(d).__name__ for d in part.defects)
        for _, value in part.items():
            defects.extend(type(d).__name__ for d in getattr(value, "defects", ()))
        if part.is_multipart():
            continue
        payload = part.get_payload(decode=True) or b""
        parts.append({"type": part.get_content_type(), "fileName": part.get_filename() or "",
                      "content": base64.b64encode(payload).decode()})
    addresses = {}
    for name, value in message.items():
        if hasattr(value, "addresses"):
            addresses[name] = [[a.display_name, a.addr_spec] for a in value.addresses]
    return {"type": message.get_content_type(),
            "headers": [[name, str(value)] for name, value in message.items()],
            "addresses": addresses, "parts": parts, "defects": defects}


for path in sys.argv[1:]:
    print(json.dumps(read(path)))
