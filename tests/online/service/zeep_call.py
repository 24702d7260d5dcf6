"""Calls the test score service once with zeep, an independent SOAP client, through the WSDL the
service publishes: CheckCurrentCampaign, then UploadTestScore with a WsHeader. Prints the replies.

    /usr/bin/python3 zeep_call.py WSDL-URL
"""
import sys

import zeep


def main():
    client = zeep.Client(sys.argv[1])
    header = client.get_element("{urn:nvscore:score-service}WsHeader")(
        Key="4B", Password="50", Time="200937850")
    print(client.service.CheckCurrentCampaign("zeep-campaign"))
    print(client.service.UploadTestScore("31", 4, 2, "AB", _soapheaders=[header]))


if __name__ == "__main__":
    sys.exit(main())
