/*
 * Checks the server over TLS with a certificate made on the spot, and checks that a certificate
 * that cannot be read stops it from binding. The certificate and key must be on disk before the
 * server is built, because the settings carry only their paths. The client then verifies the
 * server against that same certificate file.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>

#include "tests/server/ServerTestSupport.h"

namespace {

// A self-signed certificate for 127.0.0.1 and its key, written as PEM files.
bool WriteSelfSignedCertificate(const std::string& certPath, const std::string& keyPath) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  bool written = false;
  if (key && cert) {
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from one minute ago to one hour ahead, which leaves room for small clock differences.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, as a self-signed certificate requires.
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    // Lists the address as an IP entry, not a DNS name, because the client connects by address and
    // checks the certificate against it.
    X509_EXTENSION* alternative = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(cert, alternative, -1);
    // X509_add_ext stores a copy, so the original is still ours to free.
    X509_EXTENSION_free(alternative);
    // Signing comes last because the signature covers every field and extension set above.
    X509_sign(cert, key, EVP_sha256());
    FILE* certFile = std::fopen(certPath.c_str(), "w");
    FILE* keyFile = std::fopen(keyPath.c_str(), "w");
    written = certFile && keyFile && PEM_write_X509(certFile, cert) == 1 &&
              PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // Closing also flushes the PEM text, which must be on disk before the server reads it.
    if (certFile) std::fclose(certFile);
    if (keyFile) std::fclose(keyFile);
  }
  X509_free(cert);
  EVP_PKEY_free(key);
  return written;
}

TEST(ServerHttps, ServesOverTlsWithTheGivenCertificate) {
  ServerTestFolder folder;
  const std::string certPath = (folder.root / "cert.pem").string();
  const std::string keyPath = (folder.root / "key.pem").string();
  ASSERT_TRUE(WriteSelfSignedCertificate(certPath, keyPath));
  ServerSettings settings = RunningServer::NoLimits();
  settings.certFile = certPath;
  settings.keyFile = keyPath;
  RunningServer server(folder, settings);
  ASSERT_TRUE(server.server->IsHttps());

  httplib::SSLClient client("127.0.0.1", server.port);
  // A self-signed certificate has no other authority behind it, so it serves as its own root here.
  // Without this, verification would fail.
  client.set_ca_cert_path(certPath.c_str());
  client.enable_server_certificate_verification(true);
  httplib::Result result = client.Get("/global/1/101.json");
  ASSERT_TRUE(result) << httplib::to_string(result.error());
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, "[]");
  EXPECT_FALSE(server.Client().Get("/global/1/101.json"));  // plain HTTP gets nothing
}

TEST(ServerHttps, MissingCertificateFailsToBind) {
  ServerTestFolder folder;
  Database database;
  ASSERT_TRUE(database.Open(folder.DatabasePath()));
  // The parts are built by hand, in the order they depend on each other, because this test expects
  // Bind to fail and needs its return value.
  SecretProtector protector(folder.KeyPath());
  ServerStore store(database, protector);
  LevelCatalog levels(folder.DataDir());
  ServerSettings settings;
  settings.port = 0;
  // Nothing creates this file in the fresh folder.
  settings.certFile = (folder.root / "none.pem").string();
  settings.keyFile = settings.certFile;
  GameServer server(store, levels, settings);
  EXPECT_EQ(server.Bind(), -1);
}

}  // namespace
