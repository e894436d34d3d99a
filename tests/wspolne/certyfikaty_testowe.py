#!/usr/bin/env python3
"""Makes the certificates the TLS tests run against, in a folder given on the command line.

    certyfikaty_testowe.py DIR [NAME]

NAME is the host name the servers are reached by (default "localhost"); every server certificate
for that name also carries the address 127.0.0.1.  Files written (PEM, keys unencrypted):

    ca.pem, ca.key                 the test CA the clients are told to trust
    serwer.pem, serwer.key         a server certificate for NAME from the test CA
    inna_nazwa.pem, inna_nazwa.key a certificate from the test CA for "inny.example" only
    wygasly.pem, wygasly.key       a certificate for NAME from the test CA that expired a year ago
    obcy_ca.pem                    another CA nobody trusts
    obcy.pem, obcy.key             a certificate for NAME from that other CA
    przecinek.pem, .key            from the test CA, subject CN=NAME, O="Tavik Test, C=PL" (two parts)
    wielowartosciowy.pem, .key     from the test CA, subject CN=NAME+O=Tavik Test, C=PL (two parts)
    dodatkowy.pem, .key            from the test CA, subject CN=NAME, OU=Biuro, O=Tavik Test, C=PL

Each other server certificate's subject is "CN=NAME, O=Tavik Test, C=PL" (the other-name one
uses its own name as CN).  An existing folder is written over.
"""

import datetime
import ipaddress
import os
import sys

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID


def nazwa(cn, o="Tavik Test"):
    return x509.Name([
        x509.NameAttribute(NameOID.COMMON_NAME, cn),
        x509.NameAttribute(NameOID.ORGANIZATION_NAME, o),
        x509.NameAttribute(NameOID.COUNTRY_NAME, "PL"),
    ])


def klucz():
    return ec.generate_private_key(ec.SECP256R1())


def zapisz(folder, plik, certyfikat, klucz_prywatny=None):
    with open(os.path.join(folder, plik + ".pem"), "wb") as f:
        f.write(certyfikat.public_bytes(serialization.Encoding.PEM))
    if klucz_prywatny is not None:
        with open(os.path.join(folder, plik + ".key"), "wb") as f:
            f.write(klucz_prywatny.private_bytes(
                serialization.Encoding.PEM,
                serialization.PrivateFormat.PKCS8,
                serialization.NoEncryption()))


def urzad(cn):
    k = klucz()
    teraz = datetime.datetime.now(datetime.timezone.utc)
    c = (x509.CertificateBuilder()
         .subject_name(nazwa(cn))
         .issuer_name(nazwa(cn))
         .public_key(k.public_key())
         .serial_number(x509.random_serial_number())
         .not_valid_before(teraz - datetime.timedelta(days=1))
         .not_valid_after(teraz + datetime.timedelta(days=3650))
         .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
         .add_extension(x509.KeyUsage(
             digital_signature=True, content_commitment=False, key_encipherment=False,
             data_encipherment=False, key_agreement=False, key_cert_sign=True, crl_sign=True,
             encipher_only=False, decipher_only=False), critical=True)
         .add_extension(x509.SubjectKeyIdentifier.from_public_key(k.public_key()), critical=False)
         .sign(k, hashes.SHA256()))
    return c, k


def serwer(ca, ca_klucz, cn, nazwy, od, do, podmiot=None):
    k = klucz()
    alternatywne = [x509.DNSName(n) for n in nazwy]
    if cn == "localhost" or "localhost" in nazwy:
        alternatywne.append(x509.IPAddress(ipaddress.ip_address("127.0.0.1")))
    c = (x509.CertificateBuilder()
         .subject_name(podmiot if podmiot is not None else nazwa(cn))
         .issuer_name(ca.subject)
         .public_key(k.public_key())
         .serial_number(x509.random_serial_number())
         .not_valid_before(od)
         .not_valid_after(do)
         .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
         .add_extension(x509.SubjectAlternativeName(alternatywne), critical=False)
         .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]), critical=False)
         .add_extension(x509.AuthorityKeyIdentifier.from_issuer_public_key(ca_klucz.public_key()),
                        critical=False)
         .sign(ca_klucz, hashes.SHA256()))
    return c, k


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    folder = sys.argv[1]
    host = sys.argv[2] if len(sys.argv) == 3 else "localhost"
    os.makedirs(folder, exist_ok=True)
    teraz = datetime.datetime.now(datetime.timezone.utc)
    rok = datetime.timedelta(days=365)

    ca, ca_k = urzad("Tavik Test CA")
    zapisz(folder, "ca", ca, ca_k)
    c, k = serwer(ca, ca_k, host, [host], teraz - datetime.timedelta(days=1), teraz + rok)
    zapisz(folder, "serwer", c, k)
    c, k = serwer(ca, ca_k, "inny.example", ["inny.example"], teraz - datetime.timedelta(days=1),
                  teraz + rok)
    zapisz(folder, "inna_nazwa", c, k)
    c, k = serwer(ca, ca_k, host, [host], teraz - 2 * rok, teraz - rok)
    zapisz(folder, "wygasly", c, k)

    # Subjects that a comparison of flattened text would take for the good one.
    cn = x509.NameAttribute(NameOID.COMMON_NAME, host)
    o = x509.NameAttribute(NameOID.ORGANIZATION_NAME, "Tavik Test")
    c_pl = x509.NameAttribute(NameOID.COUNTRY_NAME, "PL")
    dzien = datetime.timedelta(days=1)
    for plik, podmiot in (
            ("przecinek", x509.Name([cn, x509.NameAttribute(NameOID.ORGANIZATION_NAME, "Tavik Test, C=PL")])),
            ("wielowartosciowy", x509.Name([x509.RelativeDistinguishedName([cn, o]),
                                            x509.RelativeDistinguishedName([c_pl])])),
            ("dodatkowy", x509.Name([cn, x509.NameAttribute(NameOID.ORGANIZATIONAL_UNIT_NAME, "Biuro"), o, c_pl]))):
        c, k = serwer(ca, ca_k, host, [host], teraz - dzien, teraz + rok, podmiot)
        zapisz(folder, plik, c, k)

    obcy, obcy_k = urzad("Obcy CA")
    zapisz(folder, "obcy_ca", obcy)
    c, k = serwer(obcy, obcy_k, host, [host], teraz - datetime.timedelta(days=1), teraz + rok)
    zapisz(folder, "obcy", c, k)
    return 0


if __name__ == "__main__":
    sys.exit(main())
