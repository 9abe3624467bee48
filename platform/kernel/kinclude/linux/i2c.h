/*
 * Joins I2C bus drivers, chip drivers and the core between them. An adapter stands for one bus and
 * points to the algorithm whose master_xfer moves its messages; a client ties one address on one
 * adapter to the driver that handles it. A driver's attach_adapter can pass its address lists to
 * i2c_probe, which reports each device that answers through found_proc, where a client can be
 * filled in and given to i2c_attach_client. After that, transfers go either through an adapter
 * with explicit messages or through a client, which already holds the adapter and address.
 */
#ifndef _LINUX_I2C_H
#define _LINUX_I2C_H

/* The legacy I2C core: drivers with attach_adapter/detach_client, clients
 * found by i2c_probe over an address list. */
#include <linux/types.h>
#include <linux/device.h>
#include <linux/list.h>

struct module;
struct i2c_adapter;
struct i2c_client;
struct i2c_driver;

#define I2C_NAME_SIZE 50
/* Lies above the 7-bit (up to 0x7f) and 10-bit (up to 0x3ff) address ranges, so no real address
   ends a list early. It also differs from ANY_I2C_BUS, so a wildcard bus in a pair is not taken
   for the end. */
#define I2C_CLIENT_END 0xfffeU
/* Message direction is one bit in i2c_msg.flags: set means read into buf, clear means write from
   it. */
#define I2C_M_RD 0x01
#define I2C_M_TEN 0x10
#define I2C_DF_NOTIFY 0x01
#define I2C_DF_DUMMY 0x02

#define I2C_FUNC_I2C 0x00000001
#define I2C_FUNC_10BIT_ADDR 0x00000002
#define I2C_FUNC_SMBUS_QUICK 0x00010000
#define I2C_FUNC_SMBUS_READ_BYTE 0x00020000
#define I2C_FUNC_SMBUS_WRITE_BYTE 0x00040000
#define I2C_FUNC_SMBUS_READ_BYTE_DATA 0x00080000
#define I2C_FUNC_SMBUS_WRITE_BYTE_DATA 0x00100000
#define I2C_FUNC_SMBUS_READ_WORD_DATA 0x00200000
#define I2C_FUNC_SMBUS_WRITE_WORD_DATA 0x00400000
/* Two bits, 0x00020000 | 0x00040000 = 0x00060000. A test for any overlap would pass with only one
   direction present, so compare the masked value with the whole mask. */
#define I2C_FUNC_SMBUS_BYTE (I2C_FUNC_SMBUS_READ_BYTE | I2C_FUNC_SMBUS_WRITE_BYTE)
#define I2C_FUNC_SMBUS_BYTE_DATA (I2C_FUNC_SMBUS_READ_BYTE_DATA | I2C_FUNC_SMBUS_WRITE_BYTE_DATA)
#define I2C_FUNC_SMBUS_WORD_DATA (I2C_FUNC_SMBUS_READ_WORD_DATA | I2C_FUNC_SMBUS_WRITE_WORD_DATA)

struct i2c_msg {
    u16 addr;
    u16 flags;
    /* Sixteen bits wide, so one message describes at most 65535 bytes. */
    u16 len;
    u8 *buf;
};

struct i2c_algorithm {
    const char *name;
    unsigned int id;
    /* Returns the number of messages done, or a negative error. */
    int (*master_xfer)(struct i2c_adapter *adap, struct i2c_msg *msgs, int num);
    u32 (*functionality)(struct i2c_adapter *adap);
};

struct i2c_adapter {
    struct module *owner;
    unsigned int id;
    unsigned int class;
    const struct i2c_algorithm *algo;
    void *algo_data;
    int nr;                         /* bus number, set by i2c_add_adapter */
    char name[I2C_NAME_SIZE];
    struct device dev;
    struct list_head clients;       /* kernel bookkeeping */
    struct list_head list;          /* kernel bookkeeping */
};

struct i2c_client {
    unsigned int flags;
    unsigned short addr;
    struct i2c_adapter *adapter;
    struct i2c_driver *driver;
    int usage_count;
    struct device dev;
    struct list_head list;          /* kernel bookkeeping */
    char name[I2C_NAME_SIZE];
};

struct i2c_driver {
    struct module *owner;
    char name[32];
    int id;
    unsigned int class;
    unsigned int flags;
    int (*attach_adapter)(struct i2c_adapter *);
    int (*detach_adapter)(struct i2c_adapter *);
    int (*detach_client)(struct i2c_client *);
    int (*command)(struct i2c_client *client, unsigned int cmd, void *arg);
    struct device_driver driver;
    struct list_head list;          /* kernel bookkeeping */
};

/* Address lists end with I2C_CLIENT_END; a NULL list is empty. Ranges are
 * pairs (first, last); probe/ignore/force are (bus, address) pairs, bus
 * ANY_I2C_BUS (0xffff) matching every adapter. */
struct i2c_client_address_data {
    unsigned short *normal_i2c;
    unsigned short *normal_i2c_range;
    /* For example { 0, 0x50, ANY_I2C_BUS, 0x51, I2C_CLIENT_END } names address 0x50 on bus 0 and
       0x51 on every bus. */
    unsigned short *probe;
    unsigned short *probe_range;
    unsigned short *ignore;
    unsigned short *ignore_range;
    unsigned short *force;
};
#define ANY_I2C_BUS 0xffff

extern struct bus_type i2c_bus_type;

#ifdef __cplusplus
extern "C" {
#endif
int i2c_add_driver(struct i2c_driver *driver);
int i2c_del_driver(struct i2c_driver *driver);
int i2c_add_adapter(struct i2c_adapter *adap);
int i2c_del_adapter(struct i2c_adapter *adap);
int i2c_attach_client(struct i2c_client *client);
int i2c_detach_client(struct i2c_client *client);
/* Calls found_proc(adapter, address, kind) for every listed address
 * where a device acknowledges (kind -1 for a normal address, 0 forced). */
int i2c_probe(struct i2c_adapter *adapter, struct i2c_client_address_data *address_data,
              int (*found_proc)(struct i2c_adapter *, int, int));
int i2c_transfer(struct i2c_adapter *adap, struct i2c_msg *msgs, int num);
int i2c_master_send(struct i2c_client *client, const char *buf, int count);
int i2c_master_recv(struct i2c_client *client, char *buf, int count);
int i2c_check_functionality(struct i2c_adapter *adap, u32 func);
s32 i2c_smbus_read_byte_data(struct i2c_client *client, u8 command);
s32 i2c_smbus_write_byte_data(struct i2c_client *client, u8 command, u8 value);
struct i2c_adapter *i2c_get_adapter(int id);
void i2c_put_adapter(struct i2c_adapter *adap);
#ifdef __cplusplus
}
#endif

/* The pointer lives in the client's embedded device, so whatever else writes
   client->dev.driver_data replaces it. */
static inline void *i2c_get_clientdata(struct i2c_client *client) { return client->dev.driver_data; }
static inline void i2c_set_clientdata(struct i2c_client *client, void *data) { client->dev.driver_data = data; }
static inline u32 i2c_get_functionality(struct i2c_adapter *adap)
{
    /* An adapter without an algorithm, or whose algorithm leaves functionality null, reports 0,
       that is no capability at all, instead of calling through a null pointer. The adapter itself
       must not be null. */
    return adap->algo && adap->algo->functionality ? adap->algo->functionality(adap) : 0;
}

#endif
