#pragma once

#include <QIODevice>

#include <memory>

// A gzip stream (zlib) over another open device: written as one gzip member, read as one or
// more concatenated members, the way gzip and zcat do. Reading a stream that stops before its
// end, or whose check sum is wrong, fails: complete() stays false and errorString() says why.
class GzipDevice : public QIODevice
{
public:
    explicit GzipDevice(QIODevice *inner);
    ~GzipDevice() override;

    // ReadOnly or WriteOnly.
    bool open(OpenMode mode) override;
    // Writing: ends the stream (the trailer is written). False when that failed.
    bool finish();
    void close() override;

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    // Reading: the stream's end was read and its check sums matched.
    bool complete() const { return m_streamEnd && !m_failed; }
    // Bytes written to or read from the inner device so far.
    qint64 compressedBytes() const { return m_compressed; }

    // True when the device's next bytes are a gzip header; reads nothing.
    static bool startsWithGzip(QIODevice &device);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool deflateSome(int flush);
    void fail(const QString &why);

    struct Stream;
    std::unique_ptr<Stream> m_z;
    QIODevice *m_inner;
    QByteArray m_buffer;
    qint64 m_compressed = 0;
    bool m_streamEnd = false;
    bool m_failed = false;
    bool m_finished = false;
};
