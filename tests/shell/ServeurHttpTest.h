/*
 * Answers from the event loop of its own thread, so a client on that thread must let events run
 * while it waits. Each connection gathers bytes up to the blank line that ends the headers, then
 * gets the reply and is closed.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the tests of the update check: it
// answers every request with the same status and body, and counts them.

#include <QTcpServer>
#include <QTcpSocket>

class ServeurHttpTest : public QObject {
 public:
  ServeurHttpTest(int statut, const QByteArray& corps) : m_statut(statut), m_corps(corps) {
    QObject::connect(&m_serveur, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* client = m_serveur.nextPendingConnection()) Servir(client);
    });
    // No port is given, so the system picks a free one, which Adresse reads back.
    m_serveur.listen(QHostAddress::LocalHost);
  }

  QString Adresse() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_serveur.serverPort()); }
  int Requetes() const { return m_requetes; }
  QByteArray DernierChemin() const { return m_chemin; }

 private:
  void Servir(QTcpSocket* client) {
    // One buffer per connection, kept until it disconnects, since a request may arrive in pieces.
    auto* recu = new QByteArray;
    QObject::connect(client, &QTcpSocket::disconnected, client, [client, recu] {
      delete recu;
      client->deleteLater();
    });
    QObject::connect(client, &QTcpSocket::readyRead, client, [this, client, recu] {
      recu->append(client->readAll());
      if (!recu->contains("\r\n\r\n")) return;
      ++m_requetes;
      // In "GET /page HTTP/1.1" the second word is the path.
      m_chemin = recu->split(' ').value(1);
      const QByteArray raison = m_statut == 200 ? "OK" : "Not Found";
      client->write("HTTP/1.1 " + QByteArray::number(m_statut) + ' ' + raison +
                    "\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                    QByteArray::number(m_corps.size()) + "\r\n\r\n" + m_corps);
      client->disconnectFromHost();
    });
  }

  QTcpServer m_serveur;
  int m_statut;
  QByteArray m_corps;
  int m_requetes = 0;
  QByteArray m_chemin;
};
