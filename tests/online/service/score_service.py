"""A score service for the tests of the score upload: a real SOAP 1.1 server made with spyne.

It publishes a WSDL with CheckCurrentCampaign and UploadTestScore, reads WsHeader from the
request, answers what the control file asks, and records every request (the raw envelope and
what it understood of it) as one JSON line in the record file.

    /usr/bin/python3 score_service.py --record FILE --control FILE --constant NV

prints "port N" once it listens on 127.0.0.1 (a free port). Control file (JSON, read per call):
    {"CheckCurrentCampaign": "Checked", "UploadTestScore": "Finish2",
     "fault": "text" (answer with a SOAP fault), "delay": seconds (answer late)}
"/notxml" answers a page that is not XML, for the WSDL tests.
"""
import argparse
import hashlib
import io
import json
import logging
import sys
import time
from socketserver import ThreadingMixIn
from wsgiref.simple_server import WSGIRequestHandler, WSGIServer, make_server

from spyne import Application, ComplexModel, Integer16, ServiceBase, Unicode, rpc
from spyne.model.fault import Fault
from spyne.protocol.soap import Soap11
from spyne.server.wsgi import WsgiApplication

NAMESPACE = "urn:nvscore:score-service"


def key_stream(key, length):
    out = b""
    counter = 0
    while len(out) < length:
        out += hashlib.sha256(key.encode("utf-8") + counter.to_bytes(4, "big")).digest()
        counter += 1
    return out[:length]


def unscramble_text(text, key):
    try:
        data = bytes.fromhex(text)
    except ValueError:
        return None
    return bytes(a ^ b for a, b in zip(data, key_stream(key, len(data)))).decode(
        "utf-8", errors="replace")


def unscramble_number(text, key):
    stream = key_stream(key, len(text))
    return "".join(
        str((int(c) - stream[i] % 10) % 10) if c.isdigit() else c for i, c in enumerate(text)
    )


class WsHeader(ComplexModel):
    __namespace__ = NAMESPACE
    Key = Unicode
    Password = Unicode
    Time = Unicode


def settings(ctx):
    return ctx.app.score_settings


def control():
    with open(SETTINGS["control"], encoding="utf-8") as f:
        return json.load(f)


def record(entry):
    with open(SETTINGS["record"], "a", encoding="utf-8") as f:
        f.write(json.dumps(entry, ensure_ascii=False) + "\n")


def answer(operation):
    c = control()
    if c.get("delay"):
        time.sleep(float(c["delay"]))
    if c.get("fault"):
        raise Fault(faultcode="Server", faultstring=c["fault"])
    return c.get(operation, "")


class ScoreService(ServiceBase):
    __in_header__ = WsHeader

    @rpc(Unicode, _returns=Unicode)
    def CheckCurrentCampaign(ctx, campaignId):
        record({"call": "CheckCurrentCampaign", "campaignId": campaignId})
        return answer("CheckCurrentCampaign")

    @rpc(Unicode, Integer16, Integer16, Unicode, _returns=Unicode)
    def UploadTestScore(ctx, score, subjectCode, examPart, idNumber):
        h = ctx.in_header
        entry = {"call": "UploadTestScore", "score": score, "subjectCode": subjectCode,
                 "examPart": examPart, "idNumber": idNumber}
        if h is not None:
            entry.update({"Key": h.Key, "Password": h.Password, "Time": h.Time})
            if h.Time is not None:
                run_key = SETTINGS["constant"] + h.Time
                entry["card"] = unscramble_text(h.Key or "", run_key)
                entry["password"] = unscramble_text(h.Password or "", run_key)
                entry["identity"] = unscramble_text(idNumber or "", run_key)
            entry["plainScore"] = unscramble_number(score or "", str(subjectCode))
        record(entry)
        return answer("UploadTestScore")


def recording(app):
    def wrapped(environ, start_response):
        if environ.get("PATH_INFO", "").startswith("/notxml"):
            start_response("200 OK", [("Content-Type", "text/html")])
            return [b"<html><body>Service temporarily unavailable"]
        if environ["REQUEST_METHOD"] == "POST":
            length = int(environ.get("CONTENT_LENGTH") or 0)
            body = environ["wsgi.input"].read(length)
            environ["wsgi.input"] = io.BytesIO(body)
            record({"raw": body.decode("utf-8"), "soapAction": environ.get("HTTP_SOAPACTION"),
                    "contentType": environ.get("CONTENT_TYPE")})
        return app(environ, start_response)
    return wrapped


class QuietHandler(WSGIRequestHandler):
    def log_message(self, *args):
        pass


class ThreadingServer(ThreadingMixIn, WSGIServer):
    daemon_threads = True


SETTINGS = {}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--record", required=True)
    parser.add_argument("--control", required=True)
    parser.add_argument("--constant", required=True)
    args = parser.parse_args()
    logging.disable(logging.CRITICAL)  # faults are answers here, not server errors
    SETTINGS.update(record=args.record, control=args.control, constant=args.constant)
    application = Application([ScoreService], tns=NAMESPACE, name="ScoreService",
                              in_protocol=Soap11(validator="lxml"), out_protocol=Soap11())
    server = make_server("127.0.0.1", 0, recording(WsgiApplication(application)),
                         server_class=ThreadingServer, handler_class=QuietHandler)
    print("port", server.server_port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
