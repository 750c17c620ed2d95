#pragma once
// A loopback HTTP server with one canned answer per request, for the fetch tests: it
// records each request and can close the connection in the middle of a body.
#include "TestApplication.h"

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

class LoopbackServer : public QTcpServer {
public:
    QByteArray answer;            // written whole once the request head arrived
    bool closeAfterAnswer = true;
    QList<QByteArray> requests;
    // When set, the answer to each request.
    std::function<QByteArray(const QByteArray& request)> respond;

    LoopbackServer()
    {
        testApplication();  // sockets need the application's event dispatcher
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                auto* head = new QByteArray;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                    head->append(socket->readAll());
                    if (!head->contains("\r\n\r\n"))
                        return;
                    requests << *head;
                    head->clear();
                    socket->write(respond ? respond(requests.last()) : answer);
                    if (closeAfterAnswer)
                        socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, [socket, head] {
                    delete head;
                    socket->deleteLater();
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }
    static QByteArray ok(const QByteArray& body, qint64 announced = -1)
    {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(announced < 0 ? body.size() : announced)
               + "\r\nConnection: close\r\n\r\n" + body;
    }
};
