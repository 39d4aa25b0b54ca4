#pragma once
// The SMS gateway of the tests: an HTTP server on 127.0.0.1 in the test's
// own process, answering each request with one status, content type and
// body, after a delay or never at all (a gateway that hangs). It keeps the
// request target of the last request.

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

class PairHttp : public QObject {
 public:
  PairHttp(int statut, const QByteArray& type, const QByteArray& corps, bool muet = false, int delaiMs = 0)
      : m_statut(statut), m_type(type), m_corps(corps), m_muet(muet), m_delaiMs(delaiMs) {
    QObject::connect(&m_serveur, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* client = m_serveur.nextPendingConnection()) Servir(client);
    });
    m_serveur.listen(QHostAddress::LocalHost);
  }

  bool Pret() const { return m_serveur.isListening(); }
  int Port() const { return m_serveur.serverPort(); }
  int Requetes() const { return m_requetes; }
  // "/send?to=...": as it came, percent-encoded.
  QByteArray Cible() const { return m_cible; }

 private:
  void Servir(QTcpSocket* client) {
    QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    QObject::connect(client, &QTcpSocket::readyRead, client, [this, client] {
      m_recu += client->readAll();
      if (!m_recu.contains("\r\n\r\n")) return;
      ++m_requetes;
      m_cible = m_recu.split(' ').value(1);
      m_recu.clear();
      if (m_muet) return;
      QTimer::singleShot(m_delaiMs, client, [this, client] { Repondre(client); });
    });
  }

  void Repondre(QTcpSocket* client) {
      client->write("HTTP/1.1 " + QByteArray::number(m_statut) + " Reponse\r\nContent-Type: " + m_type +
                    "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(m_corps.size()) + "\r\n\r\n" +
                    m_corps);
      client->disconnectFromHost();
  }

  QTcpServer m_serveur;
  int m_statut;
  QByteArray m_type;
  QByteArray m_corps;
  bool m_muet;
  int m_delaiMs;
  int m_requetes = 0;
  QByteArray m_recu;
  QByteArray m_cible;
};
