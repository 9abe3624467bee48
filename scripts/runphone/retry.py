"""The one retry: a step tried once more after an OSError."""


def retried(do, failed, /, *args, **kw):
    """do(*args, **kw), tried once more after an OSError: its result, or
    False with the second try's error added to failed (a list; None: the
    error is raised). A retry that holds tells nothing."""
    for attempt in range(2):
        try:
            return do(*args, **kw)
        except OSError as e:
            if not attempt:
                continue
            if failed is None:
                raise
            failed.append(e)
    return False
