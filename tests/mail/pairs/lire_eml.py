#!/usr/bin/python3
"""Reads a delivered message and prints it as JSON: the decoded headers (and
the raw ones), then every leaf part with its type, charset, transfer
encoding, file name, Content-ID and decoded text (or size of bytes)."""
import email
import json
import sys
from email import policy

with open(sys.argv[1], "rb") as f:
    brut = f.read()
m = email.message_from_bytes(brut, policy=policy.default)
entetes = {}
for nom, valeur in m.items():
    entetes.setdefault(nom.lower(), []).append(str(valeur))
parties = []
for p in m.walk():
    if p.is_multipart():
        parties.append({"type": p.get_content_type(), "multipart": True})
        continue
    d = {
        "type": p.get_content_type(),
        "charset": p.get_content_charset(),
        "cte": str(p.get("Content-Transfer-Encoding", "")).lower(),
        "filename": p.get_filename(),
        "cid": str(p.get("Content-ID", "")),
        "disposition": p.get_content_disposition(),
    }
    charge = p.get_payload(decode=True) or b""
    if p.get_content_maintype() == "text":
        d["texte"] = charge.decode(p.get_content_charset() or "ascii", "replace")
    d["taille"] = len(charge)
    parties.append(d)
print(json.dumps({"entetes": entetes, "parties": parties,
                  "crlf": b"\n" not in brut.replace(b"\r\n", b"")}, ensure_ascii=False))
